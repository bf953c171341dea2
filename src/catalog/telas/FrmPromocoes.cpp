/*
 * Keeps a company's promotions in one window with two stacked pages, a filtered list and an
 * editor. A new or selected promotion goes through ParaOEditor into the editor fields. Gravar
 * gathers them again with DoEditor, has the wholesale pair parsed, and saves them with the product
 * marks. Two members carry state between those steps: m_codigo, the promotion being edited, and
 * m_pesquisou, which tells whether a product list was loaded for it. Saving successfully or
 * cancelling returns to the list page and queries it again.
 */
#include "catalog/telas/FrmPromocoes.h"

#include "catalog/telas/BarraDaTela.h"
#include "catalog/telas/JanelaDeEstoque.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");

// Decimal text for the edit boxes, with a comma in place of the point: "12.5" becomes "12,5".
QString Texto(const Decimal& v) { return v.ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }
}  // namespace

// The order of the two addWidget calls fixes the page numbers: 0 is the list and 1 the editor, and
// NoEditor, ParaOEditor, Gravar and Cancelar use those numbers directly. Listar comes last because
// it reads edtFiltro and fills modeloLista, which MontarLista sets up.
TFrmPromocoes::TFrmPromocoes(TDados& dados, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("FrmPromocoes"));
    QVBoxLayout* caixa = CorpoDaJanela(this, QString::fromUtf8("Promoções"),
                                       QString::fromUtf8("As promoções de varejo e de atacado: período, desconto e os produtos "
                                                         "que entram em cada uma."));
    m_paginas = new QStackedWidget(this);
    m_paginas->addWidget(MontarLista());
    m_paginas->addWidget(MontarEditor());
    caixa->addWidget(m_paginas, 1);
    Listar();
}

QWidget* TFrmPromocoes::MontarLista() {
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(p);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(14, 10, 14, 10);
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Localizar"), area));
    edtFiltro = new QLineEdit(area);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setMaxLength(35);
    edtFiltro->setPlaceholderText(QString::fromUtf8("Filtrar promoções..."));
    // The list is queried again at each keystroke, with the text in upper case. textEdited fires
    // for typing and not for setText, so rewriting the box here does not call this handler again.
    connect(edtFiltro, &QLineEdit::textEdited, this, [this](const QString& t) {
        edtFiltro->setText(t.toUpper());
        Listar();
    });
    busca->addWidget(edtFiltro, 1);
    la->addLayout(busca);
    gradeLista = GradeDeLista(area, modeloLista, "gradeLista");
    la->addWidget(gradeLista, 1);
    l->addWidget(area, 1);
    auto* barra = BarraDaTela(p);
    CriarBotaoDaFuncao(barra, QStringLiteral("Novo"), QString::fromUtf8("Cadastra uma promoção"), [this] { Novo(); }, fnNovo);
    CriarBotaoDaFuncao(barra, QStringLiteral("Alterar"), QString::fromUtf8("Altera a promoção selecionada"), [this] { Alterar(); },
                       fnEditar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Excluir"), QString::fromUtf8("Apaga a promoção selecionada"), [this] { Excluir(); },
                       fnExcluir);
    CriarBotaoDaFuncao(barra, QStringLiteral("Sair"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    l->addWidget(barra);
    return p;
}

// The editor is a grid of six columns, label and field in pairs. Both combos are filled here,
// once, so a group or brand registered while the window is open does not show up in them.
QWidget* TFrmPromocoes::MontarEditor() {
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(p);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(14, 10, 14, 10);
    // Puts the label at the given column and its edit box in the next one, so callers pass 0, 2 or
    // 4.
    auto campo = [&](int linha, int coluna, const char* rotulo, const char* nome) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), area), linha, coluna);
        auto* e = new QLineEdit(area);
        e->setObjectName(QLatin1String(nome));
        g->addWidget(e, linha, coluna + 1);
        return e;
    };
    edCodigo = campo(0, 0, "Código", "edCodigo");
    edCodigo->setReadOnly(true);
    edDescricao = campo(0, 2, "Descrição", "edDescricao");
    g->addWidget(new QLabel(QString::fromUtf8("Data início"), area), 1, 0);
    dtInicio = new QDateEdit(area);
    g->addWidget(dtInicio, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data fim"), area), 1, 2);
    dtFim = new QDateEdit(area);
    g->addWidget(dtFim, 1, 3);
    for (QDateEdit* d : {dtInicio, dtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    chkAtiva = new QCheckBox(QStringLiteral("Ativa"), area);
    chkAtiva->setObjectName(QStringLiteral("chkAtiva"));
    g->addWidget(chkAtiva, 1, 4);
    edDesconto = campo(2, 0, "Varejo · Desconto (%)", "edDesconto");
    edDescontoAtacado = campo(2, 2, "Atacado · Desconto (%)", "edDescontoAtacado");
    edQtdAtacado = campo(2, 4, "Qtd.", "edQtdAtacado");
    // Builds a combo whose item data is the code that Pesquisar passes on. The first entry carries
    // 0, which stands for no restriction. A table name cannot be a bound parameter, so it is
    // placed in the SQL text; it comes from the two literals below.
    auto lista = [&](int coluna, const char* rotulo, const QString& todos, const QString& tabela) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), area), 3, coluna);
        auto* c = new QComboBox(area);
        c->addItem(todos, 0);
        TConsulta q(m_dados.Conexao, QStringLiteral("select CODIGO, DESCRICAO from %1 order by CODIGO").arg(tabela));
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) c->addItem(q.Campo(1).ComoTexto().trimmed(), q.Campo(0).ComoInteiro());
        g->addWidget(c, 3, coluna + 1);
        return c;
    };
    cbGrupo = lista(0, "Grupo", QStringLiteral("<todos os grupos>"), QStringLiteral("GRUPO"));
    cbMarca = lista(2, "Marca", QStringLiteral("<todas as marcas>"), QStringLiteral("MARCA"));
    edBusca = campo(4, 0, "Descrição do produto", "edBusca");
    edBusca->setToolTip(QString::fromUtf8("Digite parte da descrição do produto..."));
    auto* pesquisar = CriarBotao(area, QStringLiteral("Pesquisar"), QStringLiteral("Lista os produtos"), [this] { Pesquisar(); },
                                 tmContorno, ebPrimario);
    pesquisar->setFixedSize(110, 30);
    g->addWidget(pesquisar, 4, 2);
    g->addWidget(new QLabel(QString::fromUtf8("Utilize a tecla Space (Barra de Espaço) para selecionar os itens"), area), 4, 3, 1, 3);
    gradeProdutos = GradeDeLista(area, modeloProdutos, "gradeProdutos");
    // The grid gets the key presses while it has the focus, so the space bar is caught through
    // eventFilter.
    gradeProdutos->installEventFilter(this);
    // A click toggles the mark when it falls on the checkbox column; a click on another column
    // just moves the current cell.
    connect(gradeProdutos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (modeloProdutos->Campos().value(i.column()) == QLatin1String("CHECKBOX")) Marcar(i.row());
    });
    g->addWidget(gradeProdutos, 5, 0, 1, 6);
    g->setRowStretch(5, 1);
    l->addWidget(area, 1);
    auto* barra = BarraDaTela(p);
    CriarBotaoDaFuncao(barra, QStringLiteral("Gravar"), QString::fromUtf8("Grava a promoção e os produtos"), [this] { Gravar(); },
                       fnGravar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Cancelar"), QString::fromUtf8("Volta à lista sem gravar"), [this] { Cancelar(); },
                       fnCancelar);
    l->addWidget(barra);
    return p;
}

bool TFrmPromocoes::NoEditor() const { return m_paginas->currentIndex() == 1; }

// Runs the query with the current filter text and reloads the list. On failure it shows the error
// and returns before touching columns or selection. Alterar and Excluir take the promotion code
// from column 0 of the row, so the query must keep the code as its first field.
void TFrmPromocoes::Listar() {
    try {
        auto q = ConsultaPromocoes(m_dados, edtFiltro->text());
        q->Abrir();
        modeloLista->Carregar(*q);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao carregar dados iniciais: ") + MensagemDaExcecao(e));
        return;
    }
    MostrarColunas(gradeLista, {{"CODIGO", ">>Código", 80}, {"DESCRICAO", "Descrição", 360}, {"DATA_INICIO", "Data Inicio", 110},
                                {"DATA_FIM", "Data Final", 110}, {"QTD_ATACADO", "Qtd. Atacado", 100},
                                {"PERCENTUAL_DESCONTO_ATACADO", "% Atacado", 90, ",0.00"},
                                {"PERCENTUAL_DESCONTO", "% Varejo", 90, ",0.00"}});
    // Selects the first row, so that Alterar and Excluir have a target right after a load. An
    // empty result has no row to select.
    if (modeloLista->rowCount() > 0) gradeLista->setCurrentIndex(modeloLista->index(0, 1));
}

// Fills the editor from a promotion and resets what the previous one left behind: combos, search
// text and product rows. A retail discount of zero is shown as an empty box, whereas the wholesale
// discount and quantity are optional values, empty when absent and shown as 0 when they hold zero.
void TFrmPromocoes::ParaOEditor(const TPromocao& p) {
    m_codigo = p.Codigo;
    edCodigo->setText(p.Codigo > 0 ? QString::number(p.Codigo) : QString());
    edDescricao->setText(p.Descricao);
    dtInicio->setDate(p.Inicio);
    dtFim->setDate(p.Fim);
    chkAtiva->setChecked(p.Status);
    edDesconto->setText(p.Percentual.EhZero() ? QString() : Texto(p.Percentual));
    edDescontoAtacado->setText(p.PercentualAtacado ? Texto(*p.PercentualAtacado) : QString());
    edQtdAtacado->setText(p.QtdAtacado ? QString::number(*p.QtdAtacado) : QString());
    cbGrupo->setCurrentIndex(0);
    cbMarca->setCurrentIndex(0);
    edBusca->clear();
    modeloProdutos->Definir({}, {}, {});
    // With this false, Gravar sends no marks. It has to be cleared together with the rows, or the
    // next save would treat the emptied grid as a loaded list.
    m_pesquisou = false;
    m_paginas->setCurrentIndex(1);
    edDescricao->setFocus();
}

// Reads back the fields that need no validation message. The wholesale discount and quantity are
// left out, because Gravar hands their texts to LerAtacado along with this same promotion.
TPromocao TFrmPromocoes::DoEditor() const {
    TPromocao p;
    p.Codigo = m_codigo;
    p.IdEmpresa = m_dados.idEmpresa;
    p.Descricao = edDescricao->text();
    p.Status = chkAtiva->isChecked();
    p.Percentual = Decimal::Ler(edDesconto->text()).value_or(Decimal());
    p.Inicio = dtInicio->date();
    p.Fim = dtFim->date();
    return p;
}

// Starts with today as both first and last day. The product grid stays empty until Pesquisar is
// used.
void TFrmPromocoes::Novo() {
    TPromocao p;
    p.Inicio = p.Fim = QDate::currentDate();
    ParaOEditor(p);
}

void TFrmPromocoes::Alterar() {
    const QModelIndex i = gradeLista->currentIndex();
    if (!i.isValid()) {
        Avisar(kAtencao, QString::fromUtf8("Selecione uma promoção para alterar."));
        return;
    }
    // ParaOEditor must run first: it sets the m_codigo used by the product query below and clears
    // m_pesquisou, which CarregarProdutos then sets again.
    ParaOEditor(LerPromocao(m_dados, modeloLista->Valor(i.row(), 0).toInt()));
    // Every product, marked when linked to this promotion.
    CarregarProdutos(ProdutosDaPromocao(m_dados, m_codigo, 0, 0, {}));
}

// Takes ownership of the query, which is destroyed on return once the model has its rows.
// m_pesquisou becomes true after the load, so a query that throws does not count as a loaded list.
void TFrmPromocoes::CarregarProdutos(std::unique_ptr<TConsulta> q) {
    q->Abrir();
    modeloProdutos->Carregar(*q);
    m_pesquisou = true;
    MostrarColunas(gradeProdutos, {{"CHECKBOX", "[x]", 40}, {"CODIGO", "Código", 80}, {"CODBARRA", "Cód. Barra", 130},
                                   {"DESCRICAO", "Descrição", 320}, {"UNIDADE", "Unid.", 60}, {"QTD_ATUAL", "Estoque", 90, ",0.###"},
                                   {"PR_VENDA", "Preço Venda", 100, ",0.00"}, {"PRECO_PROMO_VAREJO", "Varejo Prom.", 100, ",0.00"},
                                   {"PRECO_PROMO_ATACADO", "Atacado Prom.", 100, ",0.00"}});
    if (TColunaBS* c = gradeProdutos->ColunaDoCampo(QStringLiteral("CHECKBOX"))) c->Checkbox = true;
}

void TFrmPromocoes::Pesquisar() {
    CarregarProdutos(ProdutosDaPromocao(m_dados, m_codigo, cbGrupo->currentData().toInt(), cbMarca->currentData().toInt(),
                                        edBusca->text()));
}

// Flips the mark of one row in the model; the database is not touched until Gravar. "S" becomes
// "N", and any other value becomes "S". The guard covers the row -1 of a grid with no current
// cell, and a model without the CHECKBOX field, as ParaOEditor leaves it.
void TFrmPromocoes::Marcar(int linha) {
    const int c = modeloProdutos->Campos().indexOf(QStringLiteral("CHECKBOX"));
    if (c < 0 || linha < 0 || linha >= modeloProdutos->rowCount()) return;
    const bool marcado = modeloProdutos->Valor(linha, c).toString() == QLatin1String("S");
    // The model is kept read-only for the user, so it is opened just for this one write and closed
    // again.
    modeloProdutos->SetSomenteLeitura(false);
    modeloProdutos->setData(modeloProdutos->index(linha, c), marcado ? QStringLiteral("N") : QStringLiteral("S"));
    modeloProdutos->SetSomenteLeitura(true);
}

// Validates the wholesale pair first; a refusal shows its message, moves the focus to the field
// concerned and saves nothing.
void TFrmPromocoes::Gravar() {
    TPromocao p = DoEditor();
    if (const TRecusaPromocao r = LerAtacado(edDescontoAtacado->text(), edQtdAtacado->text(), p); !r.Vazia()) {
        Avisar(kAtencao, r.Mensagem);
        (r.Campo == QLatin1String("QTD_ATACADO") ? edQtdAtacado : edDescontoAtacado)->setFocus();
        return;
    }
    // Stays unset when no product list was loaded, which differs from an empty map, the result of
    // a search that found nothing. Otherwise it holds each listed product, marked or not: rows 10
    // "S" and 11 "N" give {10: true, 11: false}. If a code appears twice, the later row wins.
    TMarcasPromocao marcas;
    if (m_pesquisou) {
        std::map<int, bool> m;
        const int c = modeloProdutos->Campos().indexOf(QStringLiteral("CHECKBOX"));
        const int k = modeloProdutos->Campos().indexOf(QStringLiteral("CODIGO"));
        for (int i = 0; i < modeloProdutos->rowCount(); ++i)
            m[modeloProdutos->Valor(i, k).toInt()] = modeloProdutos->Valor(i, c).toString() == QLatin1String("S");
        marcas = std::move(m);
    }
    const bool ok = SalvarPromocao(m_dados, p, marcas);
    // The code is kept before the result is tested. If the save returns false but p holds a
    // positive code, the editor stays open with that code and the next Gravar sends it again.
    if (p.Codigo > 0) {
        m_codigo = p.Codigo;
        edCodigo->setText(QString::number(p.Codigo));
    }
    if (!ok) return;
    m_paginas->setCurrentIndex(0);
    Listar();
    edtFiltro->setFocus();
}

// Drops what was typed and marked. m_codigo keeps its old value, which does no harm since
// ParaOEditor replaces it on the next entry.
void TFrmPromocoes::Cancelar() {
    m_paginas->setCurrentIndex(0);
    Listar();
    edtFiltro->setFocus();
}

void TFrmPromocoes::Excluir() {
    const QModelIndex i = gradeLista->currentIndex();
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Você tem certeza que deseja deletar a Promoção?"))) return;
    try {
        ExcluirPromocao(m_dados, i.isValid() ? modeloLista->Valor(i.row(), 0).toInt() : 0);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Erro ao excluir promoção!") + MensagemDaExcecao(e));
        return;
    }
    // Reloading before the message means the deleted promotion is already gone from the list when
    // the user reads it.
    Listar();
    Informar(QString::fromUtf8("Promoções"), QString::fromUtf8("Promoção excluida com sucesso!"));
}

// Space toggles the current row whichever column it is in, and returning true keeps the grid from
// handling the key too. With Shift, Ctrl or Alt held, the key follows its normal path.
bool TFrmPromocoes::eventFilter(QObject* o, QEvent* e) {
    if (o == gradeProdutos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Space && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            Marcar(gradeProdutos->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
