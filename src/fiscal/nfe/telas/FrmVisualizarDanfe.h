#pragma once
// The receipt on screen before it prints (the terminal's IMPRIME_PREVIEW):
// the PDF of the A4 or graphic roll DANFCe, with a button that sends it to the
// terminal's printer.
#include <QDialog>

class TBotaoBS;

class TFrmVisualizarDanfe : public QDialog {
    Q_OBJECT
public:
    TFrmVisualizarDanfe(const QString& pdf, const QString& impressora, QWidget* dono = nullptr);

    // The PDF's pages as the preview read them; -1 when it could not read the file.
    int Paginas() const { return m_paginas; }
    // Sends the PDF to the printer; a refusal is shown and the window stays.
    bool Imprimir();

    TBotaoBS *btnImprimir = nullptr, *btnFechar = nullptr;

private:
    QString m_pdf, m_impressora;
    int m_paginas = -1;
};

// Installs the preview as the printing's on-screen viewer (program start-up).
void InstalarVisualizadorDanfe();
