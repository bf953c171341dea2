#pragma once
// "Visualizar Boleto": the slips just issued, page by page, before they go
// to the printer; one row per slip when there are several. F5 prints them
// all on the printer the operator picks, F6 opens the selected one in the
// desktop's PDF program, Esc closes.
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPrinter;
class QStackedWidget;
class TBotaoBS;

class TfrmVisualizarBoletos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualizarBoletos(const QStringList& pdfs, QWidget* dono = nullptr);
    QListWidget* lista = nullptr;
    QStackedWidget* folhas = nullptr;
    TBotaoBS *btnImprimir = nullptr, *btnAbrir = nullptr;
    // "F5 · Imprimir": the printer chosen in the system's dialog; true when
    // the slips went to it.
    bool Imprimir();
    // Every page of every slip on `impressora`, one sheet each.
    bool ImprimirEm(QPrinter& impressora);
    // "F6 · Abrir no leitor de PDF": the selected slip.
    void AbrirNoLeitor();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStringList m_pdfs;
};

// The viewer installed for the boleto issue (modal over the active window).
void InstalarVisualizadorDeBoletos();
