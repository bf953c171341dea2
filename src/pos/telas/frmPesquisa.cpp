/*
 * Searches products by six filters at once and hands back the description of the chosen one. A
 * change in any filter runs Pesquisar, which reads all six fields, reloads the model and dresses
 * the grid's columns again. Function keys move between the filters, and Enter either searches or
 * chooses, depending on where the focus is. Escolher fills vDescricao and accepts, so the caller
 * reads it after the dialog closes.
 */
#include "pos/telas/frmPesquisa.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "pos/ConsultasPDV.h"
#include "pos/PesquisaPDV.h"
#include "pos/telas/KitPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmPesquisa::TfrmPesquisa(TDados& dados, QWidget* dono) : QDialog(dono), d(dados) {
    setObjectName(QStringLiteral("frmPesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa Detalhada"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 16);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Pesquisa Detalhada"),
                                QString::fromUtf8("Procure pelo código, descrição, referência, localização, marca ou código de "
                                                  "barras; duplo clique escolhe o produto.")));
    auto* filtros = new QGridLayout;
    filtros->setContentsMargins(24, 12, 24, 4);
    // Each logical row takes two grid rows, the label above its field: row 1 uses grid rows 2 and
    // 3. The handler calls Pesquisar, which needs Lista and Grade, created further down, so no
    // field may be given text before they exist. Errors are caught inside the handler because Qt
    // does not support exceptions that leave a slot.
    auto campo = [&](const char* nome, const QString& rotulo, int linha, int coluna) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        filtros->addWidget(new QLabel(rotulo, this), linha * 2, coluna);
        filtros->addWidget(e, linha * 2 + 1, coluna);
        connect(e, &QLineEdit::textChanged, this, [this] {
            try {
                Pesquisar();
            } catch (std::exception& erro) {
                TratarNaAplicacao(this, erro);
            }
        });
        return e;
    };
    edtCod = campo("edtCod", QString::fromUtf8("F2 | Código"), 0, 0);
    // Nine digits at most, so the largest code typed, 999999999, still fits a 32-bit integer. An
    // empty field is accepted too.
    edtCod->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtCod));
    edtDescricao = campo("edtDescricao", QString::fromUtf8("F3 | Descrição"), 0, 1);
    edtReferencia = campo("edtReferencia", QString::fromUtf8("F4 | Referência"), 0, 2);
    edtLocalizacao = campo("edtLocalizacao", QString::fromUtf8("F5 | Localização"), 1, 0);
    edtMarca = campo("edtMarca", QStringLiteral("F6 | Marca"), 1, 1);
    edtCodBarra = campo("edtCodBarra", QString::fromUtf8("F7 | Código de Barras"), 1, 2);
    auto* pesquisar = BotaoDeJanelaPDV(this, QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"), ebPrimario);
    pesquisar->setToolTip(QStringLiteral("F8"));
    // Row 3 is the field row of the second line of filters, which puts the button level with those
    // fields.
    filtros->addWidget(pesquisar, 3, 3);
    v->addLayout(filtros);
    Lista = new TModeloConsulta(this);
    Grade = GradeDeListaPDV(this, Lista, QStringLiteral("Nenhum produto com estes filtros"));
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 8, 24, 4);
    meio->addWidget(Grade, 1);
    v->addLayout(meio, 1);
    connect(pesquisar, &TBotaoBS::clicked, this, [this] {
        Pesquisar();
        Grade->setFocus();
    });
    connect(Grade, &QAbstractItemView::doubleClicked, this, &TfrmPesquisa::Escolher);
    resize(900, 600);
    InstalarFocoSublinhado(this);
    // The first load runs with every filter empty. It comes after the model and grid are created,
    // and a failure here leaves the constructor.
    Pesquisar();
    edtDescricao->setFocus();
}

// Runs the whole search again from the current texts; nothing is kept from the previous one. The
// filters are passed by position, so their order must stay the one PrepararPesquisaDetalhada
// expects.
void TfrmPesquisa::Pesquisar() {
    TConsulta q(d.Conexao);
    PrepararPesquisaDetalhada(d,
                              {edtCod->text(), edtDescricao->text(), edtReferencia->text(), edtLocalizacao->text(),
                               edtMarca->text(), edtCodBarra->text()},
                              LerConfigPDV(d), q);
    Lista->Carregar(q);
    // Titles and widths are matched to the query's columns by position, so a change in its column
    // order must be repeated in both lists. The loop stops at the shorter of the grid and the
    // titles.
    static const QStringList titulos = {QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), QStringLiteral("Marca"),
                                        QString::fromUtf8("Preço"), QStringLiteral("Estoque")};
    static const QList<int> larguras = {80, 380, 160, 110, 100};
    for (int i = 0; i < Grade->QtdColunas() && i < titulos.size(); ++i) {
        Grade->Coluna(i)->SetTitulo(titulos[i]);
        Grade->Coluna(i)->SetLargura(larguras[i]);
    }
    // Selects the first result so that Enter in the grid can choose it at once.
    if (Lista->rowCount() > 0) Grade->setCurrentIndex(Lista->index(0, 1));
}

// Column 1 is the description, as in the titles set by Pesquisar. Without a current row the window
// stays open.
void TfrmPesquisa::Escolher() {
    const QModelIndex i = Grade->currentIndex();
    if (!i.isValid()) return;
    vDescricao = Lista->Valor(i.row(), 1).toString();
    accept();
}

// The array follows the order of the labels F2 to F7, and Qt numbers the function keys in
// sequence: F4 gives index 2, edtReferencia. The two must be changed together.
void TfrmPesquisa::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    QLineEdit* campos[] = {edtCod, edtDescricao, edtReferencia, edtLocalizacao, edtMarca, edtCodBarra};
    if (k >= Qt::Key_F2 && k <= Qt::Key_F7) {
        QLineEdit* c = campos[k - Qt::Key_F2];
        c->setFocus();
        c->selectAll();
        return;
    }
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Tested before the search branch, otherwise Enter on a row would reload the list instead of
    // choosing from it.
    if (enter && focusWidget() == Grade) return Escolher();
    // F8, or Enter in a filter: the list again, and the cashier goes down to it.
    if (k == Qt::Key_F8 || enter) {
        // A failed search is reported here and the focus still goes to the grid.
        try {
            Pesquisar();
        } catch (std::exception& erro) {
            TratarNaAplicacao(this, erro);
        }
        Grade->setFocus();
        return;
    }
    QDialog::keyPressEvent(e);
}
