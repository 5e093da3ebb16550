#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <vector>

class QEvent;
class TControl;
class TCustomKelDesignForm;
class TQRCustomBand;
class TfrmKelmar;

// One print or preview run of a design window's report. The window the run starts with is
// the one it works on to the end, and it cannot be closed meanwhile. PrepareBands takes the
// controls out of design mode and gives the bands with a print condition BandBeforePrint;
// RestoreBands gives each control back its own earlier design state and each band its
// earlier BeforePrint handler. The destructor restores what is still taken.
class TKelPrintRun : public QObject
{
    Q_OBJECT

public:
    explicit TKelPrintRun(TCustomKelDesignForm* form);
    ~TKelPrintRun() override;

    TCustomKelDesignForm* Form() const;
    void PrepareBands();
    void RestoreBands();
    // The before-print handler of a band with a print condition in its Hint.
    void BandBeforePrint(TQRCustomBand* sender, bool& printBand);
    // Asks for the query parameters, opens the data, prints or previews the report; the
    // parameters are dropped and the data closed afterwards, whatever happened. A data set that
    // fails to open stops the run after its message.
    void Execute(bool preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ControlState
    {
        QPointer<TControl> Control;
        bool Designing;
        bool Enabled;
    };
    struct BandState
    {
        QPointer<TQRCustomBand> Band;
        std::function<void(TQRCustomBand*, bool&)> Handler;
    };
    void SaveControls(TControl* control);
    bool DataOpen() const;

    QPointer<TCustomKelDesignForm> m_form;
    std::vector<ControlState> m_controls;
    QSet<TControl*> m_saved;
    std::vector<BandState> m_bands;
    bool m_prepared = false;
};

// The print (preview false) and preview commands of the main window: nothing while a run is
// on; otherwise a run of the active design window's report, with FPrinting set until its
// final part.
void KelRunReport(TfrmKelmar& main, bool preview);
