/*
 * Asks the operator for the serial of the unit being sold and returns that unit's code, or 0 when
 * the window is left without one. Pedir builds the window, runs it modally and reads FEscolhida
 * afterwards. Typed or scanned text goes through Confirmar, which has TSerieNoCaixa check it,
 * while a row of the grid goes through EscolherDaLista. Both end in Escolher, which stores the
 * code and accepts the dialog. A serial refused by the check may reveal the register button, and
 * Cadastrar then needs a supervisor before it also ends in Escolher.
 */
#include "pos/telas/frmPedirSerie.h"

#include "access/FrmSupervisor.h"
#include "catalog/SerieProduto.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/SerieNoCaixa.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kPDV = QStringLiteral("PDV");
const QString kVermelho = QStringLiteral("color: #DC3545; background: transparent;");
const QString kCinza = QStringLiteral("color: #6C757D; background: transparent;");

QLabel* Legenda(QWidget* dono, const QString& texto) {
    auto* l = new QLabel(texto, dono);
    l->setFont(FonteDoTexto(11, true));
    l->setStyleSheet(kCinza);
    return l;
}
}  // namespace

// The constructor runs the query for the available serials, so opening can fail. That failure is
// logged and rethrown to the caller, and is not turned into 0, which stands for an operator who
// gave no serial.
int TfrmPedirSerie::Pedir(TDados& dados, int produto, const QString& descricao, QWidget* dono) {
    LogPasso(kPDV, QStringLiteral("pedido da serie"), QStringLiteral("produto %1").arg(produto));
    // Declared outside the try so the window outlives it. Only the construction is covered by the
    // catch; exec runs after it.
    std::unique_ptr<TfrmPedirSerie> janela;
    try {
        janela = std::make_unique<TfrmPedirSerie>(dados, produto, descricao, dono);
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("pedido da serie nao abriu"), MensagemDaExcecao(e));
        throw;
    }
    // FEscolhida counts only when the dialog was accepted. Esc and the cancel button end in reject
    // and so give 0.
    const int escolhida = janela->exec() == QDialog::Accepted ? janela->FEscolhida : 0;
    if (escolhida <= 0)
        LogAviso(kPDV, QStringLiteral("serie nao informada"), QStringLiteral("produto %1: o item nao entrou").arg(produto));
    return escolhida;
}

// Builds the widgets first and loads the serials last, because the column titles and widths can be
// set only once the model has its fields.
TfrmPedirSerie::TfrmPedirSerie(TDados& dados, int produto, const QString& descricao, QWidget* dono)
    : QDialog(dono), FProduto(produto), d(dados) {
    setObjectName(QStringLiteral("frmPedirSerie"));
    setWindowTitle(QString::fromUtf8("Número de série"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(560, 520);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    // The product's description takes the subtitle's place.
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Número de série"),
                                    descricao.trimmed().isEmpty()
                                        ? QString::fromUtf8("Informe a série da unidade que sai nesta venda.")
                                        : descricao.trimmed()));
    auto* area = new QWidget(this);
    auto* coluna = new QVBoxLayout(area);
    coluna->setContentsMargins(18, 14, 18, 8);
    coluna->setSpacing(6);
    coluna->addWidget(Legenda(area, QString::fromUtf8("Bipe ou digite o número de série")));
    edtSerie = new QLineEdit(area);
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    edtSerie->setMaxLength(TSerieProduto::kTamanhoMaximo);
    edtSerie->setFont(FonteDoTexto(16));
    // The same filter sits on the grid below, so Enter and Down are seen here before either widget
    // handles them.
    edtSerie->installEventFilter(this);
    // textEdited fires for the operator's changes and not for setText, so the uppercase rewrite
    // does not call this handler again. setText sends the cursor to the end, hence the saved
    // position: typing "b" inside "A1C" leaves the cursor right after the new "B". Any edit also
    // clears the last message and hides the register button, since both referred to the previous
    // text.
    connect(edtSerie, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtSerie->cursorPosition();
        if (t != t.toUpper()) edtSerie->setText(t.toUpper());
        edtSerie->setCursorPosition(pos);
        lblMensagem->clear();
        btnCadastrar->hide();
    });
    coluna->addWidget(edtSerie);
    lblMensagem = new QLabel(area);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    lblMensagem->setFont(FonteDoTexto(12, true));
    lblMensagem->setMinimumHeight(36);
    coluna->addWidget(lblMensagem);
    coluna->addWidget(
        Legenda(area, QString::fromUtf8("Séries disponíveis deste produto (seta para baixo e Enter, ou duplo clique)")));
    m_series = new TModeloConsulta(this);
    grdSeries = new TGradeBS(area);
    grdSeries->setObjectName(QStringLiteral("grdSeries"));
    grdSeries->SetSomenteLeitura(true);
    grdSeries->SetTextoVazio(QString::fromUtf8("Nenhuma série disponível deste produto"));
    grdSeries->setModel(m_series);
    grdSeries->installEventFilter(this);
    connect(grdSeries, &QAbstractItemView::doubleClicked, this, [this] { EscolherDaLista(); });
    coluna->addWidget(grdSeries, 1);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    btnConfirmar = CriarBotaoDaFuncao(barra, QString::fromUtf8("Enter · Confirmar"), QString::fromUtf8("Vende a unidade desta série"),
                                      [this] { Confirmar(); }, fnGravar);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCadastrar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F6 · Cadastrar esta série"),
                                      QString::fromUtf8("Cadastra a série no produto com o supervisor e a vende"),
                                      [this] { Cadastrar(); }, fnNovo);
    btnCadastrar->setObjectName(QStringLiteral("btnCadastrar"));
    // Hidden until Confirmar finds a serial that may be registered. Cadastrar reads this hidden
    // state as "not allowed", so F6 does nothing at first.
    btnCadastrar->hide();
    btnCancelar = CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Cancelar"), QString::fromUtf8("O item não entra na venda"),
                                     [this] { reject(); }, fnSair);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    caixa->addWidget(barra);

    auto q = TSerieNoCaixa::SeriesDisponiveis(d, FProduto);
    m_series->Carregar(*q);
    // Columns are looked up by field name, so their order in the query does not matter here, and a
    // field that is absent is skipped.
    for (const auto& [campo, titulo, largura] :
         {std::tuple{"NUMERO_SERIE", "SÉRIE", 300}, std::tuple{"DATA_ENTRADA", "ENTRADA", 120}})
        if (TColunaBS* col = grdSeries->ColunaDoCampo(QLatin1String(campo))) {
            col->SetTitulo(QString::fromUtf8(titulo));
            col->SetLargura(largura);
        }
    // The code is only hidden from view. It has to stay in the model because EscolherDaLista reads
    // it from the chosen row.
    if (TColunaBS* col = grdSeries->ColunaDoCampo(QStringLiteral("CODIGO"))) col->SetVisivel(false);
    // With a current row already set, Down followed by Enter takes the first serial without
    // further movement.
    if (m_series->rowCount() > 0) grdSeries->setCurrentIndex(m_series->index(0, 1));
    InstalarFocoSublinhado(this);
    edtSerie->setFocus();
}

void TfrmPedirSerie::Mostrar(const QString& texto, bool erro) {
    lblMensagem->setText(texto);
    lblMensagem->setStyleSheet(erro ? kVermelho : kCinza);
}

// The one way the window is accepted. The code must be stored before accept, because Pedir reads
// it as soon as exec returns.
void TfrmPedirSerie::Escolher(int codigo, const QString& numero) {
    FEscolhida = codigo;
    LogInfo(kPDV, QStringLiteral("serie escolhida"),
            QStringLiteral("produto %1 serie %2 codigo %3").arg(FProduto).arg(numero).arg(codigo));
    accept();
}

// Reads the code and the number of the current row by field name, through the model and not the
// visible columns. Without a current row or with an empty list it does nothing, and the window
// stays open.
void TfrmPedirSerie::EscolherDaLista() {
    const QModelIndex i = grdSeries->currentIndex();
    if (!i.isValid() || m_series->rowCount() == 0) return;
    const int coluna = m_series->Campos().indexOf(QStringLiteral("CODIGO"));
    const int colunaNumero = m_series->Campos().indexOf(QStringLiteral("NUMERO_SERIE"));
    Escolher(m_series->Valor(i.row(), coluna).toInt(), m_series->Valor(i.row(), colunaNumero).toString().trimmed());
}

// Focus decides what is confirmed: with the grid focused the current row wins, even if there is
// text in the field. Otherwise the typed serial is checked, and a refusal keeps the window open
// with the text selected, so the next scan replaces it.
void TfrmPedirSerie::Confirmar() {
    if (grdSeries->hasFocus()) return EscolherDaLista();
    const QString numero = edtSerie->text();
    // A blank field with serials to offer is treated as a hint and not an error, and the focus
    // moves to the list. With an empty list, the blank text goes on to ConferirSerie and its
    // message is shown.
    if (numero.trimmed().isEmpty() && m_series->rowCount() > 0) {
        Mostrar(QString::fromUtf8("Bipe a série, ou escolha uma na lista e tecle Enter."), false);
        grdSeries->setFocus();
        return;
    }
    const TSerieNoCaixa::TConferencia c = TSerieNoCaixa::ConferirSerie(d, FProduto, numero);
    // A code above zero means the unit was found for sale. The number is normalised only for the
    // log; the code is what the caller gets.
    if (c.Codigo > 0) return Escolher(c.Codigo, TSerieProduto::NormalizarSerie(numero));
    Mostrar(c.Mensagem, true);
    // The check decides whether registering is offered, so a refusal of another kind also takes
    // away a button shown earlier.
    btnCadastrar->setVisible(c.PodeCadastrar);
    edtSerie->setFocus();
    edtSerie->selectAll();
}

// Reached from the button and from F6 in keyPressEvent. A denied authorisation is logged and
// leaves the window open with the serial still typed.
void TfrmPedirSerie::Cadastrar() {
    // F6 works whatever the button's state, so the permission given by Confirmar has to be tested
    // again here.
    if (btnCadastrar->isHidden()) return;
    const QString numero = TSerieProduto::NormalizarSerie(edtSerie->text());
    // Cleared before asking, so that a supervisor code left from an earlier authorisation cannot
    // be recorded against this registration.
    d.idSupervisorAutorizou = 0;
    if (!TFrmSupervisor::Autorizar(QString::fromUtf8("Cadastrar a série %1 no produto e vendê-la agora.").arg(numero))) {
        LogAviso(kPDV, QStringLiteral("cadastro de serie no caixa negado"), numero);
        edtSerie->setFocus();
        return;
    }
    // CadastrarNoCaixa is evaluated before Escolher is entered. If it throws an Excecao, nothing
    // is chosen, its message is shown, and the button goes away until Confirmar offers it again.
    try {
        Escolher(TSerieNoCaixa::CadastrarNoCaixa(d, FProduto, numero, d.idSupervisorAutorizou), numero);
    } catch (const Excecao& e) {
        Mostrar(e.Mensagem(), true);
        btnCadastrar->hide();
        edtSerie->setFocus();
    }
}

// Down leaves the field for the list only when there are rows to land on. Returning true consumes
// the key, so Enter confirms once and does not go on to the dialog's own handling.
bool TfrmPedirSerie::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == edtSerie && k->key() == Qt::Key_Down && m_series->rowCount() > 0) {
        grdSeries->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Confirmar();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Catches keys that the focused widget left unhandled, which is how F6 works from the field or the
// grid. Esc falls to QDialog, which rejects.
void TfrmPedirSerie::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F6: return Cadastrar();
    case Qt::Key_Return:
    case Qt::Key_Enter: return Confirmar();
    default: QDialog::keyPressEvent(e);
    }
}
