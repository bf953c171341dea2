// The till's pages (counter, tables, delivery) and its tables page: the
// cards of the tables, the current table's header with its pill and hint,
// the free/occupied counter, opening, taking up and moving tables, and the
// automatic refresh.
#include "pos/telas/FrmPDV.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "pos/ItemPDV.h"
#include "pos/MesasPDV.h"
#include "pos/VendaPDV.h"
#include "pos/telas/CartoesMesas.h"
#include "pos/telas/FrmPDVApoio.h"
#include "pos/telas/FrmTransfComanda.h"
#include "pos/telas/KitPDV.h"
#include "pos/telas/OciosidadePDV.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace ApoioPDV;

namespace {
// The counter's caption sits after the switch, so the function returns a text on every path.
QString LegendaDaAba(TAbaPDV a) {
    switch (a) {
    case TAbaPDV::Mesas: return QStringLiteral("Mesas");
    case TAbaPDV::Delivery: return QStringLiteral("Delivery");
    case TAbaPDV::Caixa: break;
    }
    return QStringLiteral("Caixa");
}

// The label belongs to the parent widget, which deletes it. Its transparent background lets the
// card's colour show through.
QLabel* Rotulo(QWidget* pai, const QString& nome, int altura, bool negrito, const QString& cor) {
    auto* r = new QLabel(pai);
    r->setObjectName(nome);
    r->setFont(FonteDoTexto(altura, negrito));
    r->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cor));
    return r;
}
}  // namespace

// ---------------------------------------------------------------- pages

void TFrmPDV::MontarAbasModo() {
    // The pages the terminal offers, in the order counter, tables, delivery;
    // the page of the terminal's kind is always there.
    FAbaPaginas.clear();
    // The test on FAba keeps the current page in the list even when the terminal's settings leave
    // it out, so the indexOf below always finds it.
    if (Terminal.PDV || FAba == TAbaPDV::Caixa) FAbaPaginas << TAbaPDV::Caixa;
    if (Terminal.Restaurante || FAba == TAbaPDV::Mesas) FAbaPaginas << TAbaPDV::Mesas;
    if (Terminal.Delivery || FAba == TAbaPDV::Delivery) FAbaPaginas << TAbaPDV::Delivery;
    FAbas = new TAbasBS(this);
    FAbas->setObjectName(QStringLiteral("abasModo"));
    FAbas->setFixedHeight(40);
    FAbas->SetCor(0xF4F6F9);
    for (TAbaPDV a : FAbaPaginas) FAbas->Adicionar(LegendaDaAba(a));
    // A tab's index is its position in FAbaPaginas, not the value of the enum. On a terminal with
    // tables and delivery alone, delivery is tab 1.
    FAbas->SetIndice(FAbaPaginas.indexOf(FAba));
    FAbas->setVisible(FAbaPaginas.size() > 1);
    // Connected after the first SetIndice, so choosing the starting tab does not run TrocarModo
    // while the window is being built.
    connect(FAbas, &TAbasBS::OnTrocar, this, [this] { TrocarModo(FAbas->Indice()); });
}

// Changes the page in a fixed order: the page and the session's screen type first, then the sale,
// then the panels, and at last FormShow, which runs with all of them already switched.
void TFrmPDV::TrocarModo(int indice) {
    // Ignores the page already shown. FAba is changed right below, so a repeated call for the same
    // tab stops here, even if it came from the SetIndice further down.
    if (indice < 0 || indice >= FAbaPaginas.size() || FAbaPaginas[indice] == FAba) return;
    FAba = FAbaPaginas[indice];
    d.FTIpoPDV = TelaDaAba(FAba);
    m_venda->TrocarAba(FAba);
    // The sale of the page being left must not stay on the new one, so the screen is opened with
    // code 0. Elsewhere in this file a sale counts as present when its code is above zero.
    m_venda->AbrirVendaNaTela(0);
    LogInfo(kPDV, QStringLiteral("pagina do caixa"), d.FTIpoPDV);
    Panel5->setVisible(FAba == TAbaPDV::Mesas);
    pnRestaurante->setVisible(FAba == TAbaPDV::Mesas);
    ArrumarLinhasDeEntrada();
    Panel13->setVisible(FAba == TAbaPDV::Delivery);
    Panel14->setVisible(FAba == TAbaPDV::Delivery);
    MostrarListaClientes(false);
    FAbas->SetIndice(indice);
    LimparEntrada();
    RodarComando([this] { FormShow(); });
}

// ---------------------------------------------------------------- tables page

void TFrmPDV::MontarMesas(QWidget* pai) {
    Panel5 = new TPainelBS(pai);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->ComoCartao(0xF4F6F9);
    Panel5->SetCorFundo(clBranco);
    Panel5->setFixedHeight(48);
    auto* h = new QHBoxLayout(Panel5);
    h->setContentsMargins(14, 0, 12, 0);
    h->setSpacing(6);
    DBText3 = Rotulo(Panel5, QStringLiteral("DBText3"), 20, true, QStringLiteral("#212529"));
    DBText3->setFixedWidth(190);
    FPilulaMesa = Rotulo(Panel5, QStringLiteral("pnlPilulaMesa"), 12, true, QStringLiteral("#198754"));
    FPilulaMesa->setAlignment(Qt::AlignCenter);
    FPilulaMesa->setFixedSize(112, 26);
    FDicaMesa = Rotulo(Panel5, QStringLiteral("rotDicaMesa"), 13, false, QStringLiteral("#6C757D"));
    FDicaMesa->setTextFormat(Qt::PlainText);
    h->addWidget(DBText3);
    h->addWidget(FPilulaMesa);
    h->addSpacing(10);
    h->addWidget(FDicaMesa, 1);

    auto* coluna = new TPainelBS(pai);
    pnRestaurante = coluna;
    coluna->setObjectName(QStringLiteral("pnRestaurante"));
    coluna->ComoCartao(0xF4F6F9);
    coluna->SetCorFundo(clBranco);
    coluna->setFixedWidth(288);
    auto* v = new QVBoxLayout(coluna);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    auto* cab = new QWidget(coluna);
    cab->setObjectName(QStringLiteral("pnlCabMesas"));
    cab->setFixedHeight(32);
    auto* ch = new QHBoxLayout(cab);
    ch->setContentsMargins(12, 0, 12, 0);
    auto* titulo = Rotulo(cab, QStringLiteral("rotTituloMesas"), 12, true, QStringLiteral("#6C757D"));
    titulo->setText(QStringLiteral("MESAS"));
    FRotContaMesas = Rotulo(cab, QStringLiteral("rotContaMesas"), 12, false, QStringLiteral("#6C757D"));
    FRotContaMesas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ch->addWidget(titulo);
    ch->addWidget(FRotContaMesas, 1);
    v->addWidget(cab);
    DBCtrlGrid1 = new TCartoesMesas(coluna);
    FRolagemMesas = new QScrollArea(coluna);
    FRolagemMesas->setObjectName(QStringLiteral("rolagemMesas"));
    FRolagemMesas->setFrameShape(QFrame::NoFrame);
    // The cards follow the width of the scroll area, which is why the horizontal bar can be turned
    // off below without hiding part of them.
    FRolagemMesas->setWidgetResizable(true);
    FRolagemMesas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRolagemMesas->setWidget(DBCtrlGrid1);
    v->addWidget(FRolagemMesas, 1);
    // Both kinds of click run inside RodarComando, as the FormShow of TrocarModo does, and hand
    // over the table's number.
    connect(DBCtrlGrid1, &TCartoesMesas::Clicada, this, [this](int m) { RodarComando([this, m] { ImgOcupadoClick(m); }); });
    connect(DBCtrlGrid1, &TCartoesMesas::DuploClique, this, [this](int m) { RodarComando([this, m] { imgLivreDblClick(m); }); });
    const bool mesas = FAba == TAbaPDV::Mesas;
    Panel5->setVisible(mesas);
    coluna->setVisible(mesas);
    // Created but not started: LigarAtualizacaoDasMesas sets the interval and decides whether it
    // runs.
    Timer_Mesas = new QTimer(this);
    Timer_Mesas->setObjectName(QStringLiteral("Timer_Mesas"));
    connect(Timer_Mesas, &QTimer::timeout, this, &TFrmPDV::Timer_MesasTimer);
    // The idle time is read through a replaceable function, which Timer_MesasTimer calls on each
    // tick.
    SegundosOciosoMesas = [] { return static_cast<qint64>(SegundosOcioso()); };
}

// Reloads the cards and then the two texts that depend on them, the counter and the pill. The sale
// on the screen is not read again; callers that change it also run AtualizarVenda.
void TFrmPDV::AtualizarMesas() {
    // The selection is noted before the list is replaced and put back afterwards. Zero or less
    // means that no table was selected, and nothing is restored.
    const int atual = DBCtrlGrid1->Atual();
    DBCtrlGrid1->SetMesas(ListarMesas(d));
    if (atual > 0) DBCtrlGrid1->SetAtual(atual);
    AtualizarContaMesas();
    AtualizarPilulaMesa();
}

// The counter comes from its own reading of the data, not from the cards already loaded.
void TFrmPDV::AtualizarContaMesas() { FRotContaMesas->setText(TextoContaMesas(ContarMesas(d))); }

// Shows the selected card as it was last loaded, without reading the table again. With no table
// selected the name is cleared.
void TFrmPDV::AtualizarPilulaMesa() {
    const std::optional<TMesa> m = DBCtrlGrid1->MesaAtual();
    const TPilulaMesa p = PilulaDaMesa(m);
    DBText3->setText(m ? VirtualMesa(m->Codigo, m->Descricao) : QString());
    FPilulaMesa->setVisible(p.Visivel);
    FPilulaMesa->setText(p.Texto);
    // The colour is chosen by the text of the pill, not by the state of the table. Rewording the
    // occupied caption without "OCUPADA" would turn it green, and a caption such as "DESOCUPADA"
    // would match as well.
    const TCor base = p.Texto.contains(QLatin1String("OCUPADA")) ? 0xB98900 : 0x198754;
    // Text, background and border are three tones of the same base colour. The radius of 13 is
    // half of the pill's fixed height of 26, which gives the round ends.
    FPilulaMesa->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 13px;")
                                   .arg(CssCor(AjustarTomDaCor(base, 30)), CssCor(AjustarTomDaCor(base, -82)),
                                        CssCor(AjustarTomDaCor(base, -35))));
    // The hint is cut to the label's present width, with 120 as the least, since the label may
    // still be narrow before its first layout. The tooltip keeps the whole text.
    FDicaMesa->setText(FDicaMesa->fontMetrics().elidedText(p.Dica, Qt::ElideRight, qMax(120, FDicaMesa->width())));
    FDicaMesa->setToolTip(p.Dica);
}

// The item panel takes entries only for an occupied table.
void TFrmPDV::AtualizarPainelDaMesa() {
    // The counter and delivery pages use the same widgets, so their state is left alone there.
    if (FAba != TAbaPDV::Mesas) return;
    const std::optional<TMesa> m = DBCtrlGrid1->MesaAtual();
    // An occupied card is not enough: the column must be enabled and a sale must be open on the
    // screen, or there would be no sale to receive the items.
    const bool liberado = pnRestaurante->isEnabled() && m && m->Ocupada() && m_venda->Codigo() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_linhaProduto, DBGridP, FBarraItem, FCampoObs}) w->setEnabled(liberado);
}

// One click takes up the table's sale without opening a free table; opening belongs to the double
// click.
void TFrmPDV::ImgOcupadoClick(int mesa) {
    DBCtrlGrid1->SetAtual(mesa);
    const int venda = m_mesas->SelecionarMesa(mesa);
    // A sale was found for a table whose card still shows it free, so the cards are out of date
    // and are loaded again.
    if (venda > 0 && !DBCtrlGrid1->MesaAtual()->Ocupada()) AtualizarMesas();
    AtualizarVenda();
    AtualizarPainelDaMesa();
    AtualizarPilulaMesa();
    MostrarNumeroDaVenda(venda);
    FocarProduto();
}

// Opens a free table or continues an occupied one. btnAbrirMesaClick also ends here, so both ways
// of opening follow the same steps.
void TFrmPDV::imgLivreDblClick(int mesa) {
    DBCtrlGrid1->SetAtual(mesa);
    const std::optional<TMesa> m = DBCtrlGrid1->MesaAtual();
    if (!m) return;
    QString nome;
    // The name is asked for free tables alone, on terminals set to ask. An occupied table goes on
    // to AbrirMesa with an empty name.
    if (!m->Ocupada() && LerTerminalMesas(d).PedeNome) {
        // The number is padded to three digits, so table 7 is shown as 007.
        const QString numero = QStringLiteral("%1").arg(mesa, 3, 10, QLatin1Char('0'));
        if (!PedirTexto(QStringLiteral("Abrir mesa"), QStringLiteral("Nome para identificar a mesa"),
                        QString::fromUtf8("Quem está na mesa ") + numero +
                            QString::fromUtf8("? O nome aparece no cartão da mesa até ela ser liberada."),
                        nome, 25, QStringLiteral("Enter em branco abre a mesa sem nome."), false, {},
                        QString::fromUtf8("Enter · Confirmar")))
            return;
        // Spaces alone count as a blank name, and the table still opens. Cancelling is different:
        // it returns above and opens nothing.
        nome = nome.trimmed();
        if (nome.isEmpty())
            LogInfo(kPDV, QStringLiteral("mesa aberta sem nome (Enter em branco)"), QStringLiteral("mesa %1").arg(mesa));
    }
    m_mesas->AbrirMesa(mesa, nome);
    AtualizarMesas();
    AtualizarVenda();
    AtualizarPainelDaMesa();
    FocarProduto();
}

void TFrmPDV::LigarAtualizacaoDasMesas() {
    // Stopping first lets this be called again after a change of settings: a terminal without the
    // tables page, or with no positive interval, is left with the refresh off.
    Timer_Mesas->stop();
    FTemAbaMesas = FAbaPaginas.contains(TAbaPDV::Mesas);
    if (!FTemAbaMesas) return;
    const int segundos = IntervaloDasMesas(LerTerminalMesas(d).Segundos);
    if (segundos <= 0) return;
    // The timer counts in milliseconds, so 15 seconds become 15000.
    Timer_Mesas->setInterval(segundos * 1000);
    Timer_Mesas->start();
    LogInfo(kPDV, QStringLiteral("atualizacao automatica das mesas"), QStringLiteral("ligada, a cada %1 s").arg(segundos));
}

void TFrmPDV::Timer_MesasTimer() {
    // Another window open over the till (the transfer, a dialog) counts as a level above it.
    QWidget* modal = QApplication::activeModalWidget();
    const int nivel = modal && modal != this ? 1 : 0;
    // PodeAtualizarMesas weighs a refresh already running, the page being visible, a window open
    // above the till and the operator's idle time. A refused tick is just skipped, and the next
    // one asks again.
    if (!PodeAtualizarMesas(FAtualizandoMesas, FAba == TAbaPDV::Mesas && isVisible(), nivel, 0, SegundosOciosoMesas()))
        return;
    // Marks the refresh as running, so a tick that arrives during it is turned away by the check
    // above.
    FAtualizandoMesas = true;
    try {
        AtualizarMesas();
        AtualizarPainelDaMesa();
    } catch (const std::exception& e) {
        // A failed refresh goes to the log without a message to the operator. The exception stops
        // here, so the flag below is cleared and later ticks can try again.
        LogErro(kPDV, QStringLiteral("atualizacao automatica das mesas"), MensagemDaExcecao(e));
    }
    FAtualizandoMesas = false;
}

void TFrmPDV::btnAbrirMesaClick() {
    if (FAba != TAbaPDV::Mesas || !pnRestaurante->isEnabled()) return;
    QString texto;
    if (!PedirTexto(QStringLiteral("Abrir mesa"), QString::fromUtf8("Número da mesa"),
                    QString::fromUtf8("Digite o número da mesa que vai ser aberta."), texto, 5, {}, true))
        return;
    // Text that is not a number becomes 0, and then the command ends without a message, as it does
    // for a negative number.
    const int numero = texto.trimmed().toInt();
    if (numero <= 0) return;
    switch (ConferirAberturaPorNumero(d, numero)) {
    case TAberturaPorNumero::NaoExiste:
        Avisar(QStringLiteral("Abrir mesa"), QString::fromUtf8("Não existe mesa com o número %1.").arg(numero));
        return;
    case TAberturaPorNumero::Ocupada:
        Avisar(QStringLiteral("Abrir mesa"),
               QString::fromUtf8("A mesa %1 já está ocupada. Clique nela na lista para continuar o pedido.").arg(numero));
        return;
    case TAberturaPorNumero::Livre: break;
    }
    // The cards are loaded before the opening because imgLivreDblClick takes the table from them.
    // An old card could still show as occupied a table that has just been freed, and the name
    // would not be asked.
    AtualizarMesas();
    imgLivreDblClick(numero);
}

void TFrmPDV::btnAtualizaMesaClick() {
    if (FAba != TAbaPDV::Mesas) return;
    // A refresh by hand does not depend on the idle time or on the other conditions of the timer.
    AtualizarMesas();
    AtualizarPainelDaMesa();
}

void TFrmPDV::btnTransferirMesaClick() {
    if (FAba != TAbaPDV::Mesas || !pnRestaurante->isEnabled()) return;
    if (d.NaCopia()) {
        LogAviso(kPDV, QStringLiteral("transferir mesa recusado"), QStringLiteral("o caixa esta sem o servidor"));
        Avisar(QStringLiteral("Mesas"),
               QString::fromUtf8("Sem o servidor não dá para transferir nem juntar mesas: outro computador pode estar lançando "
                                 "nelas agora. Faça isso quando o servidor voltar."));
        return;
    }
    const std::optional<TMesa> m = DBCtrlGrid1->MesaAtual();
    {
        // The current table is offered as the origin just when it is occupied; otherwise 0 is
        // passed. The block destroys the dialog before the screen is refreshed.
        TfrmTransfComanda janela(*m_mesas, m && m->Ocupada() ? m->Codigo : 0, this);
        if (janela.exec() != QDialog::Accepted) return;
    }
    // The selection moves to the table the sale is now on. It comes before AtualizarMesas, which
    // keeps whatever table is current when it reloads the cards.
    DBCtrlGrid1->SetAtual(m_venda->Mesa);
    AtualizarMesas();
    AtualizarVenda();
    AtualizarPainelDaMesa();
    FocarProduto();
}
