#include "Communication.Config.Utils.h"
#include "Control.PortConfigString.h"
#include "Control.PortTranslation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Control::PortConfigString;

// The demonstration program's port strings: the editor's parse and build
// and the control's translation for the core.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString config = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList ports { QStringLiteral("COM1"), QStringLiteral("ttyS0") };
    const auto lister = [&ports] { return ports; };

    // What the editor writes reads back as the same fields.
    TPortConfigFields fields;
    Parse(config, fields, lister);
    const QString built = Build(fields);
    TPortConfigFields again;
    Parse(built, again, lister);
    if (Build(again) != built)
        abort();

    // The translation refuses with a reason; nothing it is given raises.
    const auto connection = Control::PortTranslation::Translate(config);
    // The core must read the host the control was given, whatever the
    // string held besides.
    if (connection.Usable && !Communication::Config::Utils::IsSerialConnection(connection.ConfigString)
        && Communication::Config::Utils::GetHost(connection.ConfigString)
            != LookupValue(config, QStringLiteral("Host"), QString()))
        abort();
    if (!connection.Usable && connection.Refusal.isEmpty())
        abort();
    return 0;
}
