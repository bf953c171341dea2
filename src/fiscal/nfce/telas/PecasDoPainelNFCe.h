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
class TBotaoBS;
class TGradeBS;
class TModeloConsulta;

// The documents grid (CODIGO, SERIE, NUMERO, DATA_EMISSAO, CHAVE, PROTOCOLO,
// CPF_NOTA, CAIXA, LOGIN, VENDEDOR, TOTAL, FK_VENDA, ULTIMO_XMOTIVO) and,
// on the next page, the grid of its items; the caller adds the items' footer
// to `layoutItens`.
struct TGradesDosDocumentos {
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
TGradesDosDocumentos CriarGradesDosDocumentos(QStackedWidget* paginas, QObject* dono, const QStringList& titulos,
                                              const std::vector<int>& larguras, const QString& vazio, const TColunasDosItens& itens);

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
