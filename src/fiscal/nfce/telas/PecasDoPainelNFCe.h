#pragma once
// What the NFC-e panel and the SAT console build alike: the list of
// documents with the page of the current one's items, and the floating
// month page that packs the month for the accountant.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class TAbasBS;
class TBotaoBS;
class TGradeBS;
class TModeloConsulta;

// The tabs (the documents, "Itens") over the documents grid (CODIGO, SERIE,
// NUMERO, DATA_EMISSAO, CHAVE, PROTOCOLO, CPF_NOTA, CAIXA, LOGIN, VENDEDOR,
// TOTAL, FK_VENDA, ULTIMO_XMOTIVO) and, on the next page, the grid of its
// items; the caller adds the items' footer to `layoutItens`. A click on the
// title of one of the first `colunasOrdenaveis` columns after the marker
// orders by it, a double click shows the items, and `aoMudarLinha` follows
// the current document.
struct TGradesDosDocumentos {
    TAbasBS* abas = nullptr;
    QStackedWidget* paginas = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* modelo = nullptr;
    TGradeBS* gradeItens = nullptr;
    TModeloConsulta* itens = nullptr;
    QVBoxLayout* layoutItens = nullptr;
};
struct TColunasDosItens {
    QString quantidade, subtotal;   // the titles of QTD and VALOR_ITEM
    int larguraQuantidade = 70;
};
struct TListaDosDocumentos {
    QString abaDocumentos;          // the first tab's title
    QStringList titulos;
    std::vector<int> larguras;
    QString vazio;                  // what the empty grid says
    TColunasDosItens itens;
    int colunasOrdenaveis = 0;
    std::function<void(int aba)> mostrarAba;
    std::function<void(int coluna)> escolherColuna;
    std::function<void()> aoMudarLinha;
};
// Adds the tabs and the pages to `layout` (the pages taking the spare height).
TGradesDosDocumentos CriarListaDosDocumentos(QWidget* area, QVBoxLayout* layout, QObject* dono, const TListaDosDocumentos& lista);

// The month page, hidden: the accountant's address, the zip, the report's
// folder, the progress and, when asked for, a status line; Gerar, Enviar
// E-mail and Sair.
struct TPaginaMesContador {
    QFrame* pagina = nullptr;
    QComboBox* email = nullptr;
    QLineEdit* arquivo = nullptr;
    QLineEdit* caminho = nullptr;
    QProgressBar* progresso = nullptr;
    QLabel* status = nullptr;
    TBotaoBS* gerar = nullptr;
    TBotaoBS* enviar = nullptr;
};
struct TAcoesMesContador {
    QString titulo, dicaGerar;
    int altura = 278;
    bool comStatus = false;
    std::function<void()> gerar, enviar, sair;
};
TPaginaMesContador CriarPaginaMesContador(QWidget* dono, const TAcoesMesContador& acoes);
