/*
 * Shows and edits an IPv4 address as four line edits with dots between them. Typed characters pass
 * through eventFilter, which lets digits in and turns a dot or comma into a step to the next
 * octet. NormalizeOctet is applied by SetAddress, by Address and when an octet loses the focus, so
 * whatever typing or pasting left in a box is put right by then. InvalidControl reads the raw text
 * instead, because normalising would hide a value that is too large.
 */
#include "Frame.IPAddress.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using Frame::IPAddress::NormalizeOctet;

TIPAddressFrame::TIPAddressFrame(QWidget* owner)
    : QWidget(owner)
{
    for (int i = 0; i < 4; ++i) {
        auto* octet = new QLineEdit(this);
        octet->setObjectName(QStringLiteral("Octet%1").arg(i));
        octet->setGeometry(49 * i, 0, 40, 23);
        octet->setMaxLength(3);
        octet->setAlignment(Qt::AlignCenter);
        octet->installEventFilter(this);
        FOctet[i] = octet;
    }
    for (int i = 0; i < 3; ++i) {
        auto* dot = new QLabel(QStringLiteral("."), this);
        dot->setGeometry(49 * i + 40, 4, 9, 15);
        dot->setAlignment(Qt::AlignCenter);
        FDot[i] = dot;
    }
    resize(187, 24);
}

QString TIPAddressFrame::Address() const
{
    QStringList octets;
    for (const QLineEdit* octet : FOctet)
        octets << NormalizeOctet(octet->text());
    // An empty octet stays an empty part, so the result can be "10..0.1"; InvalidControl tells
    // whether the address is complete.
    return octets.join(QLatin1Char('.'));
}

void TIPAddressFrame::SetAddress(const QString& address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    // Parts after the fourth are ignored: "10.0.0.1.7" fills the boxes with 10, 0, 0 and 1.
    for (int i = 0; i < 4; ++i)
        FOctet[i]->setText(i < parts.size() ? NormalizeOctet(parts.at(i)) : QString());
}

bool TIPAddressFrame::OctetsEnabled() const
{
    return FOctet[0]->isEnabled();
}

void TIPAddressFrame::SetOctetsEnabled(bool enabled)
{
    for (QLineEdit* octet : FOctet)
        octet->setEnabled(enabled);
}

void TIPAddressFrame::LayoutAcross(int width)
{
    const int dotWidth = 14 * logicalDpiX() / 96;
    // At 96 DPI a width of 400 gives (400 - 3 * 14) / 4 = 89 for each octet; the two pixels left
    // over stay free at the right.
    const int octetWidth = qMax(1, (width - 3 * dotWidth) / 4);
    for (int i = 0; i < 4; ++i) {
        QLineEdit* octet = FOctet[i];
        octet->setGeometry(i * (octetWidth + dotWidth), octet->y(), octetWidth, octet->height());
        if (i < 3) {
            QLabel* dot = FDot[i];
            dot->setGeometry(i * (octetWidth + dotWidth) + octetWidth, dot->y(), dotWidth, dot->height());
        }
    }
}

QLineEdit* TIPAddressFrame::InvalidControl() const
{
    for (QLineEdit* octet : FOctet) {
        bool isNumber = false;
        const int value = octet->text().trimmed().toInt(&isNumber);
        if (!isNumber || value < 0 || value > 255)
            return octet;
    }
    return nullptr;
}

bool TIPAddressFrame::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(FOctet.begin(), FOctet.end(), watched);
    if (found == FOctet.end())
        return QWidget::eventFilter(watched, event);
    QLineEdit* octet = *found;
    const int index = int(found - FOctet.begin());
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.size() != 1 || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false; // navigation, Backspace and shortcuts
        const QChar c = typed.at(0);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // In an empty octet or the last one the separator moves nothing, but it is swallowed
            // all the same, so it never lands in the text.
            if (!octet->text().isEmpty() && index < 3) {
                QLineEdit* next = FOctet[index + 1];
                if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
                    next->setFocus(Qt::TabFocusReason);
                    next->selectAll();
                }
            }
            return true;
        }
        // True keeps the key from the edit, so of the printable characters only digits get
        // through.
        return c < QLatin1Char('0') || c > QLatin1Char('9');
    }
    case QEvent::FocusOut:
        octet->setText(NormalizeOctet(octet->text()));
        return false;
    case QEvent::MouseButtonRelease:
        octet->selectAll();
        return false;
    default:
        return false;
    }
}

namespace Frame::IPAddress {

QString NormalizeOctet(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits.isEmpty())
        return {};
    bool fits = false;
    // "300" gives 255; digits that overflow a 32-bit number, such as "99999999999", give 0.
    const qint32 value = digits.toInt(&fits);
    return QString::number(fits ? qMin(value, 255) : 0);
}

} // namespace Frame::IPAddress
