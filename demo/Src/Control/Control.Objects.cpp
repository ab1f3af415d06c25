#include "Control.Objects.h"

namespace {

const QString IndexKey = QStringLiteral("Index");
const QString ValueKey = QStringLiteral("Value");

TCurrency CurrencyOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<TCurrency>())
        return value.value<TCurrency>();
    return TCurrency::FromDouble(value.toDouble());
}

} // namespace

// ---------------------------------------------------------------------------
// IZelkFPOption

TZelkFields IZelkFPOption::Fields() const
{
    return { { IndexKey, Index }, { ValueKey, Value } };
}

QVariantMap IZelkFPOption::ToVariant() const
{
    return { { IndexKey, Index }, { ValueKey, Value } };
}

void IZelkFPOption::Assign(const QVariantMap& values)
{
    Index = values.value(IndexKey, Index).toInt();
    Value = values.value(ValueKey, Value);
}

// ---------------------------------------------------------------------------
// IZelkFPOptions

int IZelkFPOptions::Add()
{
    FItems.append(IZelkFPOption());
    return int(FItems.size()) - 1;
}

TZelkFields IZelkFPOptions::Fields() const
{
    TZelkFields fields;
    for (const IZelkFPOption& item : FItems)
        fields << TZelkField { QStringLiteral("Option %1").arg(item.Index), item.Value };
    return fields;
}

QVariantList IZelkFPOptions::ToVariant() const
{
    QVariantList list;
    for (const IZelkFPOption& item : FItems)
        list << item.ToVariant();
    return list;
}

void IZelkFPOptions::Assign(const QVariantList& values)
{
    FItems.clear();
    for (const QVariant& value : values) {
        IZelkFPOption item;
        item.Assign(value.toMap());
        FItems << item;
    }
}

// ---------------------------------------------------------------------------
// IZelkFPProducerOptions

TZelkFields IZelkFPProducerOptions::Fields() const
{
    return { { QStringLiteral("Pharmacy"), Pharmacy } };
}

void IZelkFPProducerOptions::Assign(const QVariantMap& values)
{
    Pharmacy = values.value(QStringLiteral("Pharmacy"), Pharmacy).toBool();
}

// ---------------------------------------------------------------------------
// IZelkFPReceipt

TZelkFields IZelkFPReceipt::Fields() const
{
    TZelkFields fields { { QStringLiteral("ItemsCount"), ItemsCount() } };
    for (int index = 0; index < FItems.size(); ++index) {
        const TZelkFPReceiptItem& item = FItems.at(index);
        const QString prefix = QStringLiteral("Item %1 ").arg(index + 1);
        fields << TZelkField { prefix + QStringLiteral("Name"), item.Name }
               << TZelkField { prefix + QStringLiteral("PTU"), item.PTU }
               << TZelkField { prefix + QStringLiteral("Quantity"), item.Quantity }
               << TZelkField { prefix + QStringLiteral("Unit"), item.Unit }
               << TZelkField { prefix + QStringLiteral("Price"), QVariant::fromValue(item.Price) }
               << TZelkField { prefix + QStringLiteral("Amount"), QVariant::fromValue(item.Amount) };
    }
    fields << TZelkField { QStringLiteral("Total"), QVariant::fromValue(Total) };
    return fields;
}

QVariantMap IZelkFPReceipt::ItemToVariant(const TZelkFPReceiptItem& item)
{
    return { { QStringLiteral("Name"), item.Name }, { QStringLiteral("PTU"), item.PTU },
        { QStringLiteral("Quantity"), item.Quantity }, { QStringLiteral("Unit"), item.Unit },
        { QStringLiteral("Price"), QVariant::fromValue(item.Price) },
        { QStringLiteral("Amount"), QVariant::fromValue(item.Amount) } };
}

void IZelkFPReceipt::Assign(const QVariantMap& values)
{
    FItems.clear();
    for (const QVariant& value : values.value(QStringLiteral("Items")).toList()) {
        const QVariantMap map = value.toMap();
        TZelkFPReceiptItem item;
        item.Name = map.value(QStringLiteral("Name")).toString();
        item.PTU = map.value(QStringLiteral("PTU")).toString();
        item.Quantity = map.value(QStringLiteral("Quantity")).toDouble();
        item.Unit = map.value(QStringLiteral("Unit")).toString();
        item.Price = CurrencyOf(map.value(QStringLiteral("Price")));
        item.Amount = CurrencyOf(map.value(QStringLiteral("Amount")));
        FItems << item;
    }
    Total = CurrencyOf(values.value(QStringLiteral("Total")));
}
