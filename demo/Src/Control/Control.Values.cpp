#include "Control.Values.h"

#include "Control.Types.h"

#include <QStringList>

namespace Control::Values {

namespace {

const QString Mask = QStringLiteral("***");

const QVariant& ShownValue(const TZelkField& field)
{
    return field.Shown.isValid() ? field.Shown : field.Value;
}

} // namespace

QString FormatValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>().ToString();
    if (value.metaType() == QMetaType::fromType<double>())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return QLatin1Char('[') + value.toStringList().join(QStringLiteral(", ")) + QLatin1Char(']');
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << FormatValue(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = value.toMap();
        QStringList items;
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            items << entry.key() + QLatin1Char('=') + FormatValue(entry.value());
        return QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return value.toString();
}

QString AsString(const TZelkFields& fields)
{
    QStringList lines;
    for (const TZelkField& field : fields)
        lines << field.Name + QStringLiteral(": ") + (field.Secret ? Mask : FormatValue(ShownValue(field)));
    return lines.join(QString::fromUtf16(LineBreak));
}

QString FormatCall(const QString& name, const TZelkFields& arguments)
{
    QStringList shown;
    for (const TZelkField& argument : arguments) {
        QString text = FormatValue(ShownValue(argument));
        if (argument.Secret)
            text = Mask;
        else if (argument.Value.metaType() == QMetaType::fromType<QString>())
            text = QLatin1Char('"') + text + QLatin1Char('"');
        shown << argument.Name + QLatin1Char('=') + text;
    }
    return name + QLatin1Char('(') + shown.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace Control::Values
