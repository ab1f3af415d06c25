// The JSON formatter against Qt's parser: it accepts exactly what
// QJsonDocument accepts, its output parses to the same document within its
// bound on growth, and a second pass changes nothing.
#include "Common.JsonFormat.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8());
    QString formatted;
    const bool valid = Common::JsonFormat::TryFormat(text, formatted);
    if (valid != !parsed.isNull())
        std::abort();
    if (!valid)
        return 0;
    if (QJsonDocument::fromJson(formatted.toUtf8()) != parsed)
        std::abort();
    if (formatted.size() > (2 + Common::JsonFormat::MaxIndentDepth * 2) * text.size())
        std::abort();
    QString again;
    if (!Common::JsonFormat::TryFormat(formatted, again) || again != formatted)
        std::abort();
    return 0;
}
