#pragma once
// The till's reprint windows share one shape: a period (both dates today on
// opening), a search button (F2), the list of the period, and a print button
// (F3, or a double click on a row) for the chosen row; Esc closes. Opening
// the window searches at once. Each window says what it lists and how a row
// is printed.
#include <QDate>
#include <QDialog>
#include <QStringList>

class QKeyEvent;
class TBotaoBS;
class TCampoData;
class TConsulta;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TJanelaReimpressao : public QDialog {
    Q_OBJECT
public:
    struct TTextos {
        QString Nome, Titulo, Subtitulo, Pesquisar, Imprimir;
        // The fields shown and their titles, in order.
        QStringList Campos, Titulos;
    };
    TJanelaReimpressao(TDados& dados, const TTextos& textos, QWidget* dono);

    TCampoData* edtDataIni = nullptr;
    TCampoData* edtDataFim = nullptr;
    TGradeBS* Grade = nullptr;
    TModeloConsulta* Lista = nullptr;
    TBotaoBS* btnPesquisar = nullptr;
    TBotaoBS* btnImprimir = nullptr;

    // F2: the list of the period again.
    void Pesquisar();
    // F3: prints the selected row; nothing when the list is empty.
    void Imprimir();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The list of the period, first field the row's code.
    virtual void PrepararLista(const QDate& de, const QDate& ate, TConsulta& consulta) = 0;
    // Prints the row of that code (0 when the row has none).
    virtual void ImprimirCodigo(int codigo) = 0;

    TDados& d;

private:
    void Rodar(void (TJanelaReimpressao::*comando)());
    bool m_pesquisou = false;
    QStringList m_campos, m_titulos;
};
