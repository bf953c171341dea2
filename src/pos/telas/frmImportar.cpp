/*
 * Runs a modal list of documents that can be imported into the sale passed in by the caller. The
 * current list kind, m_lista, decides the query, the columns, the captions and the import routine,
 * so changing tab means changing that field, redressing the window and querying again. User
 * actions go through Rodar, which turns exceptions into a message handled in place. A successful
 * import closes the dialog as accepted; otherwise the list is read again and stays open.
 */
#include "pos/telas/frmImportar.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "pos/telas/KitPDV.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString kPDV = QStringLiteral("PDV");

// Campos and Titulos are parallel: entry i of one names the query field and entry i of the other
// its column heading, so both must change together. Palavra is the singular noun, to which the
// count label adds a plain "s".
struct TTextosLista {
    QString Titulo, Subtitulo, Botao, Palavra;
    QStringList Campos, Titulos;
};

// CODIGO has to stay first in every list, because ImportarClick reads the document number from
// column 0.
TTextosLista TextosDa(TListaImportacao lista) {
    if (lista == TListaImportacao::PreVenda)
        return {QString::fromUtf8("Importar pré-venda"),
                QString::fromUtf8("Só aparecem pré-vendas FECHADAS no período. A venda aberta no caixa precisa estar sem itens."),
                QString::fromUtf8("F6 · Importar pré-venda"), QString::fromUtf8("pré-venda"),
                {"CODIGO", "CLIENTE", "VENDEDOR", "DATA_EMISSAO", "TOTAL"},
                {QString::fromUtf8("Número"), "Cliente", "Vendedor", "Data", "Total"}};
    if (lista == TListaImportacao::Orcamento)
        return {QString::fromUtf8("Importar orçamento"),
                QString::fromUtf8("Só aparecem orçamentos FECHADOS no período. O que for importado vira a venda deste caixa."),
                QString::fromUtf8("F3 · Importar orçamento"), QString::fromUtf8("orçamento"),
                {"CODIGO", "CLIENTE", "DATA", "TOTAL"},
                {QString::fromUtf8("Número"), "Cliente", "Data", "Total"}};
    // Reached for Pedido and for any value not tested above. SELO is not read from the query:
    // AtualizarClick computes it from other fields.
    return {QStringLiteral("Importar pedido de venda"),
            QString::fromUtf8("Vendas do período que podem voltar para o caixa. O selo diz em que pé cada uma está."),
            QString::fromUtf8("F2 · Importar pedido"), QStringLiteral("pedido"),
            {"CODIGO", "CLIENTE", "OBSERVACOES", "DATA_EMISSAO", "TOTAL", "SELO"},
            {QString::fromUtf8("Número"), "Cliente", QString::fromUtf8("Observações"), "Data", "Total", "Status"}};
}
}

// The header and the import button start without text, and Vestir fills them once they exist. The
// dialog keeps references to dados and venda, so both must outlive it.
TfrmImportar::TfrmImportar(TDados& dados, TVendaPDV& venda, TListaImportacao lista, QWidget* dono)
    : QDialog(dono), d(dados), m_venda(venda), m_lista(lista) {
    setObjectName(QStringLiteral("frmImportar"));
    setWindowTitle(QStringLiteral("Importar para a venda"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 16);
    m_cabecalho = CriarCabecalho(this, QString(), QString());
    v->addWidget(m_cabecalho);
    auto* filtro = new QHBoxLayout;
    filtro->setContentsMargins(24, 12, 24, 4);
    edtNumero = new QLineEdit(this);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setPlaceholderText(QString::fromUtf8("Número"));
    edtNumero->setToolTip(QStringLiteral("Digite o número e tecle Enter"));
    edtNumero->setFixedWidth(140);
    // Nine digits peak at 999999999, which still fits a 32-bit int. The validator's pattern also
    // accepts an empty field, so the number may be left blank.
    edtNumero->setMaxLength(9);
    edtNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNumero));
    filtro->addWidget(edtNumero);
    const QDate hoje = Relogio::Agora().date();
    edtDataIni = new TCampoData(this);
    edtDataFim = new TCampoData(this);
    for (TCampoData* c : {edtDataIni, edtDataFim}) {
        // Both ends start at today, so the first query covers a single day until the user widens
        // the period.
        c->SetData(hoje);
        c->setFixedWidth(150);
        connect(c->Edit(), &QLineEdit::returnPressed, this, [this] { Rodar([this] { AtualizarClick(); }); });
    }
    filtro->addWidget(new QLabel(QString::fromUtf8("Período"), this));
    filtro->addWidget(edtDataIni);
    filtro->addWidget(new QLabel(QString::fromUtf8("até"), this));
    filtro->addWidget(edtDataFim);
    auto* filtrar = BotaoDeJanelaPDV(this, QStringLiteral("btnFiltrar"), QStringLiteral("Filtrar"), ebPrimario);
    filtrar->setToolTip(QString::fromUtf8("F9 · aplica o número e o período digitados"));
    filtro->addWidget(filtrar);
    filtro->addStretch();
    v->addLayout(filtro);
    Abas = new TAbasBS(this);
    Abas->setObjectName(QStringLiteral("Abas"));
    Abas->SetItens({QStringLiteral("Pedido de venda"), QString::fromUtf8("Orçamento"), QString::fromUtf8("Pré-venda")});
    // The positions 0, 1 and 2 must match the captions above and the array in TrocouAba. The index
    // is set before OnTrocar is connected, so this initial choice cannot trigger a query while the
    // grid and labels are still missing.
    Abas->SetIndice(lista == TListaImportacao::PreVenda ? 2 : lista == TListaImportacao::Orcamento ? 1 : 0);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 4);
    meio->addWidget(Abas);
    Lista = new TModeloConsulta(this);
    Grade = GradeDeListaPDV(this, Lista, QString::fromUtf8("Nada no período"));
    Grade->installEventFilter(this);
    meio->addWidget(Grade, 1);
    v->addLayout(meio, 1);
    auto* rodape = new QHBoxLayout;
    rodape->setContentsMargins(24, 0, 24, 0);
    lblQuantidade = new QLabel(this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    rodape->addWidget(lblQuantidade);
    rodape->addSpacing(16);
    rodape->addWidget(lblTotal);
    rodape->addStretch();
    btnImportar = BotaoDeJanelaPDV(this, QStringLiteral("btnImportar"), QString(), ebSucesso);
    auto* atualizar = BotaoDeJanelaPDV(this, QStringLiteral("btnAtualizar"), QString::fromUtf8("F5 · Atualizar"), ebSecundario);
    auto* fechar = BotaoDeJanelaPDV(this, QStringLiteral("btnFechar"), QString::fromUtf8("ESC · Fechar"), ebSecundario);
    rodape->addWidget(btnImportar);
    rodape->addWidget(atualizar);
    rodape->addWidget(fechar);
    v->addLayout(rodape);
    connect(edtNumero, &QLineEdit::returnPressed, this, [this] { Rodar([this] { AtualizarClick(); }); });
    connect(filtrar, &TBotaoBS::clicked, this, [this] { Rodar([this] { AtualizarClick(); }); });
    connect(atualizar, &TBotaoBS::clicked, this, [this] { Rodar([this] { AtualizarClick(); }); });
    connect(btnImportar, &TBotaoBS::clicked, this, [this] { Rodar([this] { ImportarClick(); }); });
    connect(Grade, &QAbstractItemView::doubleClicked, this, [this] { Rodar([this] { ImportarClick(); }); });
    connect(fechar, &TBotaoBS::clicked, this, &QDialog::reject);
    connect(Abas, &TAbasBS::OnTrocar, this, [this] { Rodar([this] { TrocouAba(); }); });
    resize(900, 560);
    InstalarFocoSublinhado(this);
    Vestir();
    // The first load comes last because it writes to the grid, the model and the labels. A failure
    // here is handled by Rodar, so the window still opens, with the list not filled.
    Rodar([this] { AtualizarClick(); });
}

// Applies the texts that depend on the list kind; it must run again after each change of m_lista.
void TfrmImportar::Vestir() {
    const TTextosLista t = TextosDa(m_lista);
    m_cabecalho->SetTitulo(t.Titulo);
    m_cabecalho->SetSubtitulo(t.Subtitulo);
    btnImportar->SetCaption(t.Botao);
}

// Keeps standard exceptions from escaping into Qt's event loop, which does not support them
// passing through a slot. Whatever f had not yet done is abandoned and the dialog stays open.
void TfrmImportar::Rodar(const std::function<void()>& f) {
    try {
        f();
    } catch (std::exception& erro) {
        TratarNaAplicacao(this, erro);
    }
}

void TfrmImportar::TrocouAba() {
    static const TListaImportacao porAba[] = {TListaImportacao::Pedido, TListaImportacao::Orcamento, TListaImportacao::PreVenda};
    // The bounds keep the array access valid even without a selected tab: an index of -1 becomes 0
    // and picks Pedido.
    m_lista = porAba[qBound(0, Abas->Indice(), 2)];
    Vestir();
    AtualizarClick();
}

// The list again, with the sale's badge worked out for each row, then the
// count and the total of what is listed.
void TfrmImportar::AtualizarClick() {
    LogPasso(kPDV, QStringLiteral("consultando a lista de importacao"), QStringLiteral("pagina %1").arg(int(m_lista)));
    TConsulta q(d.Conexao);
    // Number and period are read from the fields at this moment, so edits made since the last
    // refresh take effect now, whichever action caused it.
    PrepararListaImportacao(d, m_lista, edtNumero->text(), edtDataIni->Data(), edtDataFim->Data(), q);
    q.Abrir();
    const TTextosLista t = TextosDa(m_lista);
    std::vector<QVariantList> linhas;
    double total = 0;
    for (; !q.Eof(); q.Proximo()) {
        QVariantList l;
        for (const QString& c : t.Campos) {
            // SITUACAO and NFCE are needed just for the badge, so they are read only for a list
            // whose fields include SELO.
            if (c == QLatin1String("SELO"))
                l << SeloDaVenda(q.Campo(QStringLiteral("SITUACAO")).ComoTexto(), q.Campo(QStringLiteral("OBSERVACOES")).ComoTexto(),
                                 q.Campo(QStringLiteral("NFCE")).ComoInteiro());
            else
                l << q.Campo(c).Valor();
        }
        // TOTAL is summed outside the field loop, so every list's query has to return it. The
        // double serves the label alone; the rows keep the original field values.
        total += q.Campo(QStringLiteral("TOTAL")).ComoDecimal().ParaDouble();
        linhas.push_back(l);
    }
    QList<TTipoCampo> tipos;
    for (int i = 0; i < t.Campos.size(); ++i) tipos << TTipoCampo::Desconhecido;
    // The count is taken before std::move hands the rows to the model, after which the vector's
    // size can no longer be relied on.
    const int n = int(linhas.size());
    Lista->Definir(t.Campos, tipos, std::move(linhas));
    // value(i) yields an empty title instead of reading out of range if the grid has more columns
    // than headings.
    for (int i = 0; i < Grade->QtdColunas(); ++i) Grade->Coluna(i)->SetTitulo(t.Titulos.value(i));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // One row gives "1 pedido na lista"; 1234 rows give "1.234 pedidos na lista", and zero also
    // takes the plural. A total of 1234.5 is shown as "R$ 1.234,50".
    lblQuantidade->setText(n == 1 ? QStringLiteral("1 ") + t.Palavra + QStringLiteral(" na lista")
                                  : br.toString(n) + QLatin1Char(' ') + t.Palavra + QStringLiteral("s na lista"));
    lblTotal->setText(QStringLiteral("R$ ") + br.toString(total, 'f', 2));
    // Selecting the first row lets Enter or the import key act at once; an empty list has no row
    // to select.
    if (n > 0) Grade->setCurrentIndex(Lista->index(0, 0));
}

// Without a current row, as in an empty list, nothing happens. If an import routine throws,
// neither accept nor the refresh runs and the caller's Rodar handles the error.
void TfrmImportar::ImportarClick() {
    const QModelIndex atual = Grade->currentIndex();
    if (!atual.isValid()) return;
    const int codigo = Lista->Valor(atual.row(), 0).toInt();
    bool importou = false;
    switch (m_lista) {
    case TListaImportacao::Orcamento: importou = ImportarOrcamento(d, m_venda, codigo); break;
    case TListaImportacao::PreVenda: importou = ImportarPreVenda(d, m_venda, codigo); break;
    default: importou = ImportarPedido(d, m_venda, codigo); break;
    }
    // What was not imported left the sale as it was: the list stays open for another choice.
    if (importou) accept();
    else AtualizarClick();
}

void TfrmImportar::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_F5) return Rodar([this] { AtualizarClick(); });
    if (k == Qt::Key_F9) return Rodar([this] { AtualizarClick(); });
    // F2 imports on whichever list is showing, while F3 and F6 work only on their own list;
    // elsewhere they fall through to QDialog.
    if (k == Qt::Key_F2 || (k == Qt::Key_F3 && m_lista == TListaImportacao::Orcamento) ||
        (k == Qt::Key_F6 && m_lista == TListaImportacao::PreVenda))
        return Rodar([this] { ImportarClick(); });
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && Grade->hasFocus()) return Rodar([this] { ImportarClick(); });
    // A filter field emits returnPressed and then lets the key travel up to here. Passing it on
    // could make QDialog click a default button.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return;  // Enter never closes the window
    QDialog::keyPressEvent(e);
}
