/*
 * Builds the About window first and fills it afterwards. The constructor lays out the widgets with
 * untranslated Polish texts, two of which still carry a %s. FillAbout works on those same widgets:
 * it translates them in place, then puts the version text and checksum of the given program file
 * where the placeholders were. ShowAbout runs the sequence on a local form, so building, filling
 * and showing have to stay in that order.
 */
#include "About.Form.h"

#include "App.Version.h"
#include "Common.Format.h"
#include "Cryptography.CRC32.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The licence terms, one paragraph a line; each line is translated alone.
constexpr std::array<const char*, 7> LicenseLines = {
    TRANSLATABLE("Warunki licencji"),
    "",
    TRANSLATABLE("Program jest przeznaczony do serwisowania, konfigurowania i testowania drukarek fiskalnych ORVANTA."),
    TRANSLATABLE("Licencjobiorca może używać programu na dowolnej liczbie stanowisk wyłącznie w celach serwisowych."),
    TRANSLATABLE("Zabronione jest odsprzedawanie programu oraz wprowadzanie w nim zmian bez zgody producenta."),
    TRANSLATABLE("Program jest dostarczany w stanie, w jakim się znajduje; producent nie odpowiada za szkody wynikłe z "
                 "jego użycia, w tym za utratę danych zapisanych w drukarce."),
    TRANSLATABLE("Korzystanie z programu oznacza akceptację powyższych warunków."),
};

// The parent owns the returned label. Word wrap lets a translation longer than the Polish text go
// on to another line, since the form's width is fixed.
QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : TModalForm(parent)
    , Logo(NewLabel("Logo", QString(), this))
    , NameLbl(NewLabel("NameLbl", QString::fromUtf8(TRANSLATABLE("Program serwisowy do drukarek fiskalnych")), this))
    , VersionLabel(NewLabel("VersionLabel", QStringLiteral(TRANSLATABLE("Wersja %s")), this))
    , CRC32Label(NewLabel("CRC32Label", QStringLiteral(TRANSLATABLE("Suma kontrolna %s")), this))
    , License(new QPlainTextEdit(this))
    , CopyrightLbl(NewLabel(
          "CopyrightLbl", QString::fromUtf8(TRANSLATABLE("Copyright © ORVANTA. Wszelkie prawa zastrzeżone.")), this))
    , OK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(QStringLiteral(TRANSLATABLE("O programie")));
    // CustomizeWindowHint drops the default title-bar buttons, so the frame has just the hints
    // listed here: a system menu and a close button, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setFixedSize(560, 430);

    Logo->setPixmap(QIcon(QStringLiteral(":/icons/full/fiscalprinterabout.svg")).pixmap(64, 64));
    QFont bold = NameLbl->font();
    bold.setBold(true);
    NameLbl->setFont(bold);
    License->setObjectName(QStringLiteral("License"));
    License->setReadOnly(true);
    License->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QStringList lines;
    for (const char* line : LicenseLines)
        lines << QString::fromUtf8(line);
    License->setPlainText(lines.join(QLatin1Char('\n')));
    OK->setObjectName(QStringLiteral("OK"));
    SetButtonResult(OK, UI::Modal::mrOk, true, false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Logo);
    layout->addWidget(NameLbl);
    layout->addWidget(VersionLabel);
    layout->addWidget(CRC32Label);
    // The stretch of 1 gives the licence box the height left over by the other widgets; a longer
    // text scrolls inside it.
    layout->addWidget(License, 1);
    layout->addWidget(CopyrightLbl);
    layout->addWidget(OK, 0, Qt::AlignHCenter);
}

namespace About::Form {

void FillAbout(TAboutForm& form, const QString& programFile)
{
    Translation::UI::TranslateComponent(&form);
    // No entry of LicenseLines contains a newline, so the join in the constructor can be undone by
    // a split at the same character.
    QStringList lines = form.License->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = Translate(line);
    form.License->setPlainText(lines.join(QLatin1Char('\n')));
    // The label's own text is the template: by now "Wersja %s" is translated but unfilled.
    // Formatting before TranslateComponent would leave a text that is no longer the marked phrase,
    // and a second call on the same form would find no %s to fill.
    form.VersionLabel->setText(Common::Format(form.VersionLabel->text(), App::Version::FileVersionText(programFile)));
    form.CRC32Label->setText(Common::Format(
        form.CRC32Label->text(), Cryptography::CRC32::CRC32Text(Cryptography::CRC32::FileCRC32(programFile))));
}

void ShowAbout()
{
    TAboutForm form;
    FillAbout(form, QCoreApplication::applicationFilePath());
    UI::Modal::CenterOverMainWindow(form);
    UI::Modal::Execute(form);
}

} // namespace About::Form
