#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

// An IPv4 address entered in four octet boxes. It refuses nothing by itself:
// the caller asks IsValid and puts the focus on InvalidControl.
class TIPAddressFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TIPAddressFrame(QWidget* owner = nullptr);

    // The four octets, each normalised, joined by ".".
    QString Address() const;
    // Octet i gets part i normalised, or is emptied when there is none.
    void SetAddress(const QString& address);

    bool OctetsEnabled() const;
    void SetOctetsEnabled(bool enabled);

    // Spreads the octets over the width.
    void LayoutAcross(int width);

    // The first octet that is empty, not a number or outside 0..255;
    // nullptr when all four are valid.
    QLineEdit* InvalidControl() const;
    bool IsValid() const { return InvalidControl() == nullptr; }

    QLineEdit* Octet(int index) const { return FOctet.at(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 4> FOctet;
    std::array<QLabel*, 3> FDot;
};

namespace Frame::IPAddress {

// Only the digits, read as a number and written back, at most 255 ("007"
// gives "7", "1a2" "12", "999" "255"); empty without digits.
QString NormalizeOctet(const QString& text);

} // namespace Frame::IPAddress
