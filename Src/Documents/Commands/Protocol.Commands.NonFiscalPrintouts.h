#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The eleven print attributes of a non-fiscal line. The field order is the
// attribute index and the bit number of the attribute word.
struct TNonFiscalLineAttrs
{
    bool Large = false; // the printer's bold face: its own packet field
    bool Bold = false; // the printer's enlarged face: size bit 1
    bool Font2 = false; // the thin font
    bool Center = false;
    bool DoubleHeight = false;
    bool DoubleWidth = false;
    bool Inverse = false;
    bool QuadHeight = false;
    bool QuadWidth = false;
    bool Small = false;
    bool Right = false;

    bool operator==(const TNonFiscalLineAttrs&) const = default;
};

// One line of a printout in the format of its printout type.
struct TNonFiscalLine
{
    QString Number; // empty: the line is not sent
    QStringList Args;
    TNonFiscalLineAttrs Attrs;
};

// One row of the printer's catalogue of printout types.
struct TNonFiscalPrintoutType
{
    qint32 Id = 0;
    QString Name; // Polish; translated where it is shown
    QStringList Headers; // what the printer prints; the header id is the index
};

// A whole printout as the packet builder sends it.
struct TNonFiscalPrintout
{
    QString PrintoutId;
    QString HeaderId;
    bool OptionMargin = false;
    bool OptionCopyOnly = false;
    bool OptionNoHeader = false;
    bool OptionNoStripes = false;
    qint32 ProtocolIndex = 0; // e-document protocol: 0 configured, 1 the maker's, 2 the tax authority's hub
    bool UseTransactionId = false;
    QString TransactionId;
    bool SendHeader = true;
    bool SendLines = true;
    bool SendFooter = true;
    bool IndependentFooter = false; // the end packet of printout 255 alone
    QList<TNonFiscalLine> Lines;
    QString SystemNumber;
    QString AdditionalLine1;
    QString AdditionalLine2;
    QString AdditionalLine3;
};

// The printer's "$w" packets of non-fiscal printouts, the rules between the
// print attributes and the catalogue of printout types. Pure functions: the
// caller checks the packets (Protocol::FrameCheck) and sends them in order.
//
// Every text goes through the output code page. The line arguments are then
// read in the readable notation ("<ESC>", "<#$1B>"), so a typed control
// character reaches the printer; the footer texts are not.
namespace Protocol::Commands::NonFiscalPrintouts {

constexpr int AttributeCount = 11;

// Start, line and end packets as the printout's flags ask. lineWidth is the
// number of plain characters in a printed line; only centring with spaces
// and right alignment use it.
QList<QByteArray> BuildNonFiscalPackets(const TNonFiscalPrintout& printout, int codePage, int lineWidth);

// Options, kid and protocol of the start packet, joined by ";".
QByteArray OptionsField(const TNonFiscalPrintout& printout);

// The attribute fields of a line packet, each after ";": large, inverse,
// font, centre, size bits; trailing zero fields are left out.
QByteArray LineAttributesField(const TNonFiscalLineAttrs& attrs);

// Bit i is attribute i; bits above 10 are ignored when reading.
quint16 AttributesToWord(const TNonFiscalLineAttrs& attrs);
TNonFiscalLineAttrs AttributesFromWord(quint16 word);

// The attributes that the attribute of this index excludes; 0 outside 0..10.
quint16 ConflictMask(int index);

// The attributes without conflicts: Small wins over the faces, Bold over
// Large, the quadruple sizes over the double ones, Center over Right.
TNonFiscalLineAttrs NormalizeAttributes(const TNonFiscalLineAttrs& attrs);

// A centred wide line in one of the enlarged faces: the printer does not
// centre it, spaces do.
bool NeedsSpaceCentering(const TNonFiscalLineAttrs& attrs);
int EffectiveLineWidth(const TNonFiscalLineAttrs& attrs, int lineWidth);
// The count is taken on the text before code-page conversion.
QString CenterWithSpaces(const QString& text, const TNonFiscalLineAttrs& attrs, int lineWidth);
// Padded with spaces for the quadruple-wide enlarged faces, else ESC ">"
// (the printer's right alignment) in front.
QString AlignFirstArgumentRight(const QString& text, const TNonFiscalLineAttrs& attrs, int lineWidth);

// A printout type of the catalogue, its texts as the printer knows them.
struct TPrintoutTypeRow
{
    qint32 Id;
    const char* Name;
    std::array<const char*, 15> Headers; // in order, up to the first null
};

constexpr int PrintoutTypeCount = 67;
extern const std::array<TPrintoutTypeRow, PrintoutTypeCount> PrintoutTypeRows;

// A fresh copy of the catalogue, rows in table order.
QList<TNonFiscalPrintoutType> PrintoutTypes();
void AddPrintoutType(QList<TNonFiscalPrintoutType>& list, qint32 id, const QString& name, const QStringList& headers);

} // namespace Protocol::Commands::NonFiscalPrintouts
