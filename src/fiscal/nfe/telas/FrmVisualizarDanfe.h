#pragma once
// The receipt on screen before it prints (the terminal's IMPRIME_PREVIEW):
// the PDF of the A4 or graphic roll DANFCe, with a button that sends it to the
// terminal's printer.
#include <QDialog>

class QPdfDocument;
class QPdfView;
class TBotaoBS;

class TFrmVisualizarDanfe : public QDialog {
    Q_OBJECT
public:
    TFrmVisualizarDanfe(const QString& pdf, const QString& impressora, QWidget* dono = nullptr);

    QPdfDocument* Documento() const { return m_documento; }
    // Sends the PDF to the printer; a refusal is shown and the window stays.
    bool Imprimir();

    TBotaoBS *btnImprimir = nullptr, *btnFechar = nullptr;

private:
    QString m_pdf, m_impressora;
    QPdfDocument* m_documento = nullptr;
    QPdfView* m_vista = nullptr;
};

// Installs the preview as the printing's on-screen viewer (program start-up).
void InstalarVisualizadorDanfe();
