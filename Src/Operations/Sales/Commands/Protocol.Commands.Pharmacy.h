#pragma once

#include "Common.Conversions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The documents of a pharmacy printer: a drug's evaluation ("*w"), the
// cash-desk report ("*r"), the order for a compounded drug ("*k"), a drug's
// description ("*t"), the evaluation of a drug list ("@r" or "*x"), of a
// compounded drug ("@l", "*y" or "*n") and of a prescription ("*m").
//
// Three field forms recur: a text is converted to the device code page and
// ended by CR; an amount has every "," turned into "." and is ended by "/";
// a flag is "1" or "0" (inverted where a form says so). Nothing is trimmed
// or checked: an empty field still sends its terminator.

struct TDrugEvaluation
{
    int CutterModeIndex = 0; // 0 full cut, 1 no cut, 2 partial cut
    bool SkipLimit = false;
    bool SkipOverLimit = false;
    bool SkipBaseCharge = false;
    bool SkipSurcharge = false;
    bool SkipRefund = false;
    QString Nazwa;
    QString PostacDawka;
    QString Opakowanie;
    QString PTU;
    QString Ilosc;
    QString KasaNr;
    QString Platne;
    QString Recepta;
    QString RefundacjaOpis;
    QString Wydal;
    QString Data;
    QString IloscLekospis;
    QString Pacjent;
    QString Lekarz;
    QString Refundator;
    QString Wojewodztwo;
    QString Wartosc;
    QString Cena;
    QString VAT;
    QString Oplata;
    QString Limit;
    QString PonadLimit;
    QString Doplata;
    QString OplataPodst;
    QString Refundacja;
};

struct TPharmacyCashdeskReport
{
    int VersionIndex = 0; // 0 five tax rates (A, B, C, D, Z), 1 seven (A to G)
    TDateTime FromDateTime = 0;
    TDateTime ToDateTime = 0;
    bool SkipVATBlock = false;
    bool SkipCashBlock = false;
    QString CashDesk;
    QString Cashier;
    QString Receipt1;
    QString Receipt2;
    QStringList GrossAmounts; // one per tax rate, then the total
    QStringList VATAmounts; // one per taxed rate, then the total
    QString AdvancesSign; // only its first character goes out
    QString Advances;
    QString Cash1;
    QString Cash2;
};

struct TDrugOrder
{
    TDateTime AcceptanceDate = 0; // the date only
    TDateTime ReleaseDate = 0; // the date only
    bool PrintReceiptNumber = false;
    QString CopyCount;
    QString OrderNumber;
    QString Salesman;
    QString Patient;
    QString Doctor;
    QString ReceiptNumber;
};

struct TDrugListEvaluation
{
    int ProtocolIndex = 0; // 1 the "*x" form, any other value "@r"
    bool DrukujRefundacje = false;
    bool DrukujLimit = false;
    bool DrukujDoplate = false;
    bool DrukujMarze = false;
    bool DrukujTaxaLaborum = false;
    bool DrukujPacjenta = false;
    bool DrukujLekarza = false;
    bool DrukujRefundatora = false;
    bool DrukujWojewodztwo = false;
    QString Recepta;
    QString Numer;
    QString WartoscDoLimitu;
    QString ZaplataDoLimitu;
    QString Wartosc;
    QString Refundacja;
    QString Doplata;
    QString Oplata;
    QString Marza;
    QString TaxaLaborum;
    QString Kasa;
    QString Wydal;
    QString Pacjent;
    QString Lekarz;
    QString Refundator;
    QString Wojewodztwo;
    // Twelve cells a drug: prescription kind, name, form and dose, package,
    // quantity, price, tax rate, value, refund, limit, limit value, payment.
    QList<QStringList> Rows;
};

struct TPrescriptionDrugEvaluation
{
    int ProtocolIndex = 0; // 0 "@l", 1 "*y", any other value "*n"
    bool DrukujMarze = false;
    bool DrukujPacjenta = false;
    bool DrukujLekarza = false;
    bool DrukujRefundatora = false;
    bool DrukujWojewodztwo = false;
    bool DrukujPrzyjal = false;
    bool DrukujZestawil = false;
    bool DrukujWydal = false;
    QString Nazwa;
    QString Recepta;
    QString Ilosc;
    QString Przyjal;
    QString Zestawil;
    QString Wydal;
    QString PTU;
    QString Tax;
    QString VAT;
    QString Wartosc;
    QString TaxaLaborum;
    QString Oplata;
    QString Marza;
    QString Pacjent;
    QString Lekarz;
    QString Refundator;
    QString Wojewodztwo;
    // Three cells a component: name, quantity, price.
    QList<QStringList> Components;
};

struct TPrescriptionEvaluation
{
    bool DrukujPacjenta = false;
    bool DrukujLekarza = false;
    bool DrukujRefundatora = false;
    bool DrukujWojewodztwo = false;
    QString Recepta;
    QString Numer;
    QString Wartosc;
    QString WartoscDoLimitu;
    QString OplataDoLimitu;
    QString Refundacja;
    QString Oplata;
    QString Pacjent;
    QString Lekarz;
    QString Refundator;
    QString Wojewodztwo;
    // Every cell of a row goes out, in order.
    QList<QStringList> Rows;
};

namespace Protocol::Commands::Pharmacy {

// A drug or component row shorter than its form needs reads its missing
// cells as empty.
QByteArray BuildDrugEvaluationCommand(const TDrugEvaluation& params, int codePage);
QByteArray BuildPharmacyCashdeskReportCommand(const TPharmacyCashdeskReport& params, int codePage);
QByteArray BuildDrugOrderCommand(const TDrugOrder& params, int codePage);
// Description's CRs are dropped, so its lines reach the printer separated by
// LF; byte 255 ends the text.
QByteArray BuildDrugDescriptionCommand(const QString& drugName, const QString& description, int codePage);
QByteArray BuildDrugListEvaluationCommand(const TDrugListEvaluation& params, int codePage);
QByteArray BuildPrescriptionDrugEvaluationCommand(const TPrescriptionDrugEvaluation& params, int codePage);
QByteArray BuildPrescriptionEvaluationCommand(const TPrescriptionEvaluation& params, int codePage);

} // namespace Protocol::Commands::Pharmacy
