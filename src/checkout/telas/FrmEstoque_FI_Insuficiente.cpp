/*
 * Shows the sale items that lack fiscal stock in a read-only grid, under a header and over a
 * footer that says what to do next. The constructor copies the items into rows of an in-memory
 * model, so the list it was given is not needed afterwards. The lower part hooks the window into
 * the checkout code through an interface object, registered once by
 * InstalarJanelaEstoqueFiscalInsuficiente.
 */
#include "checkout/telas/FrmEstoque_FI_Insuficiente.h"

#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmEstoque_FI_Insuficiente::TfrmEstoque_FI_Insuficiente(const std::vector<TItemSemEstoqueFiscal>& itens, QWidget* dono)
    : QDialog(dono) {
    setObjectName(QStringLiteral("frmEstoque_FI_Insuficiente"));
    const QString titulo = QStringLiteral("Produtos com Estoque Fiscal Insuficiente");
    setWindowTitle(titulo);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, titulo,
                                QStringLiteral("Os itens da venda sem saldo fiscal para o documento. Acerte o saldo fiscal ou "
                                               "emita pelo pedido, e transmita de novo.")));
    qryItem = new TModeloConsulta(this);
    std::vector<QVariantList> linhas;
    // The values go in by position and must follow the order of the names and types given to
    // Definir below. The decimals are wrapped with QVariant::fromValue because QVariant has no
    // constructor for that type.
    for (const TItemSemEstoqueFiscal& i : itens)
        linhas.push_back({i.Item, i.Produto, i.Descricao, QVariant::fromValue(i.Qtd), QVariant::fromValue(i.QtdFiscal),
                          QVariant::fromValue(i.Preco), QVariant::fromValue(i.Total)});
    qryItem->Definir({QStringLiteral("ITEM"), QStringLiteral("ID_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD"),
                      QStringLiteral("QTD_FISCAL"), QStringLiteral("PRECO"), QStringLiteral("TOTAL")},
                     {TTipoCampo::Inteiro, TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Decimal, TTipoCampo::Decimal,
                      TTipoCampo::Decimal, TTipoCampo::Decimal},
                     std::move(linhas));
    DBGridEh1 = new TGradeBS(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->SetBotaoIncluir(false);
    DBGridEh1->SetSomenteLeitura(true);
    DBGridEh1->setModel(qryItem);
    const char* titulos[] = {"Item", "Código", "Descrição", "Qtd", "Qtd.Fiscal", "Preço", "Total"};
    // Titles are also matched by position, so a new column means changing the rows, the names, the
    // types, this list and the count of 7 together.
    for (int c = 0; c < 7; ++c) DBGridEh1->Coluna(c)->SetTitulo(QString::fromUtf8(titulos[c]));
    // Quantities, in columns 3 and 4, show three decimal places; the price and total, in columns 5
    // and 6, show two.
    for (int c : {3, 4}) DBGridEh1->Coluna(c)->Formato = QStringLiteral(",0.000");
    for (int c : {5, 6}) DBGridEh1->Coluna(c)->Formato = QStringLiteral(",0.00");
    auto* grade = new QVBoxLayout;
    grade->setContentsMargins(14, 10, 14, 10);
    grade->addWidget(DBGridEh1, 1);
    v->addLayout(grade, 1);
    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(56);
    auto* r = new QHBoxLayout(rodape);
    r->setContentsMargins(14, 0, 14, 0);
    lbRodape = new QLabel(QString::fromUtf8("A NFC-e não sai com item sem saldo fiscal. Acerte o estoque fiscal destes produtos "
                                            "(ou emita pelo pedido) e transmita de novo. Esc fecha."),
                          rodape);
    lbRodape->setObjectName(QStringLiteral("lbRodape"));
    lbRodape->setWordWrap(true);
    r->addWidget(lbRodape);
    v->addWidget(rodape);
    resize(860, 420);
    InstalarFocoSublinhado(this);
}

namespace {
class TJanelaEstoqueFiscalInsuficiente : public IJanelaEstoqueFiscalInsuficiente {
public:
    // The database and the integer argument are not used, since the items already hold what the
    // grid shows. exec() blocks until the window is closed, so the caller goes on only after the
    // user has seen the list.
    void Mostrar(TDados&, int, const std::vector<TItemSemEstoqueFiscal>& itens) override {
        TfrmEstoque_FI_Insuficiente janela(itens, QApplication::activeWindow());
        janela.exec();
    }
};
}

void InstalarJanelaEstoqueFiscalInsuficiente() {
    DefinirJanelaEstoqueFiscalInsuficiente(std::make_shared<TJanelaEstoqueFiscalInsuficiente>());
}
