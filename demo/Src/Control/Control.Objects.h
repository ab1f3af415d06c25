#pragma once

#include "Control.Types.h"
#include "Control.Values.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The control's result and parameter objects that the options, producer
// options and receipt read-back members take. Each crosses to the device as
// plain variants (ToVariant, Assign).

// One device option: its number and its value (compared as text).
class IZelkFPOption : public TZelkObject
{
public:
    int Index = 0;
    QVariant Value;

    TZelkFields Fields() const override;
    QVariantMap ToVariant() const;
    void Assign(const QVariantMap& values);
};

// A list of device options in the order the device gave them.
class IZelkFPOptions : public TZelkObject
{
public:
    int Count() const { return int(FItems.size()); }
    IZelkFPOption& Items(int index) { return FItems[index]; }
    const IZelkFPOption& Items(int index) const { return FItems.at(index); }
    // A new empty entry; its position.
    int Add();
    void Clear() { FItems.clear(); }

    // One "Option <number>: <value>" line per entry.
    TZelkFields Fields() const override;
    QVariantList ToVariant() const;
    void Assign(const QVariantList& values);

private:
    QList<IZelkFPOption> FItems;
};

// The producer's settings of the device; only the pharmacy flag is kept.
class IZelkFPProducerOptions : public TZelkObject
{
public:
    bool Pharmacy = false;

    TZelkFields Fields() const override;
    void Assign(const QVariantMap& values);
};

// One line of a receipt as the device read it back.
struct TZelkFPReceiptItem
{
    QString Name;
    QString PTU;
    double Quantity = 0;
    QString Unit;
    TCurrency Price;
    TCurrency Amount;
};

// The last receipt the device closed.
class IZelkFPReceipt : public TZelkObject
{
public:
    int ItemsCount() const { return int(FItems.size()); }
    const TZelkFPReceiptItem& Items(int index) const { return FItems.at(index); }
    TCurrency Total;

    TZelkFields Fields() const override;
    // "Items" (a list of maps with the item fields) and "Total".
    void Assign(const QVariantMap& values);

    static QVariantMap ItemToVariant(const TZelkFPReceiptItem& item);

private:
    QList<TZelkFPReceiptItem> FItems;
};
