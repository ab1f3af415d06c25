#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Translation.h"

#include <array>

class QComboBox;

// Makes the online register carry out one of its background tasks at once
// (time synchronisation, task download, data transfer, deregistration, log
// sending, or one of its processes). A register cut off from its server
// refuses, and the refusal is the checked command's error.
class TForceTasksView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr std::array<const char*, 9> ForceTypes = {
        TRANSLATABLE("Wymuś synchronizację czasu z serwerem"),
        TRANSLATABLE("Wymuś pobranie zadań"),
        TRANSLATABLE("Wymuś przekazanie danych"),
        TRANSLATABLE("Wymuś wyrejestrowanie"),
        TRANSLATABLE("Wymuś pobranie zadań z serwera"),
        TRANSLATABLE("Wymuś wysyłkę logów na serwer"),
        TRANSLATABLE("Wymuś wysyłkę rozszerzonych logów na serwer"),
        TRANSLATABLE("Wymuś wysyłkę pełnych logów na serwer"),
        TRANSLATABLE("Wymuś uruchomienie procesu"),
    };
    // The log kinds of log sending, by the number sent.
    static constexpr std::array<const char*, 4> LogKinds = {
        TRANSLATABLE("Wszystkie"),
        TRANSLATABLE("Ogólne"),
        TRANSLATABLE("Komunikacyjne"),
        "OrvaApi",
    };
    // The register's processes, by the number sent.
    static constexpr std::array<const char*, 15> Processes = {
        TRANSLATABLE("Proces aktualizacji oprogramowania"),
        TRANSLATABLE("Proces serwera CPD"),
        TRANSLATABLE("Proces obsługi repozytorium"),
        TRANSLATABLE("Proces synchronizacji czasu"),
        TRANSLATABLE("Proces komunikacji OrvaCloud"),
        TRANSLATABLE("Proces komunikacji E-Paragonów"),
        TRANSLATABLE("Proces komunikacji QY - Tokeny"),
        TRANSLATABLE("Proces pobierania konfiguracji"),
        TRANSLATABLE("Proces komunikacji z TEVO3"),
        TRANSLATABLE("Proces pobierania zadań z serwera"),
        TRANSLATABLE("Proces obsługi E-Paragonów vandro"),
        TRANSLATABLE("Proces obsługi GQZ"),
        TRANSLATABLE("Proces obsługi JQX"),
        TRANSLATABLE("Proces fiskalizacji KIVU"),
        TRANSLATABLE("Proces taxi"),
    };

    explicit TForceTasksView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TForceTasksView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // The password is for log sending only, the second list for log sending
    // (the log kinds) and process starts (the processes); a refilled list
    // keeps the position it had when the new one has it, else takes the
    // first item.
    void ForceTypeChange();
    // The password trimmed, in a secret scope: it reaches only the printer.
    void ButtonSendClick();

    QLabel* const ForceTypeLabel;
    QComboBox* const ForceType;
    QLabel* const ProcessTypeLabel;
    QComboBox* const ProcessType;
    QLabel* const PasswordLabel;
    QLineEdit* const Password;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
