// The payment window on show: the payment cards, the outcome page, the receipt
// and the figures kept up to date.
#include "checkout/telas/FrmFechaVenda.h"

#include "access/FrmSupervisor.h"
#include "checkout/telas/ArranjoFechaVenda.h"
#include "checkout/telas/FrmCRParcela.h"
#include "checkout/telas/FrmEstoque_FI_Insuficiente.h"
#include "checkout/telas/FrmFechaVendaApoio.h"
#include "checkout/telas/FrmSuprimento_Sangria.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "pos/telas/CartaoFormaPgto.h"
#include "pos/telas/KitPDV.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/shell/RegistroShell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace ApoioFechaVenda;

// ---------------------------------------------------------------- show

void TfrmFechaVenda::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event each time the window reappears, but the sale is opened once. The load
    // is skipped while one is running, on the outcome page, or when the payment lines are already
    // there.
    if (m_abrindo || PageControl1->currentWidget() != TabPrecoNormal || !m_regras->Linhas().isEmpty()) return;
    m_abrindo = true;
    try {
        // Has to come first: the cards, the figures and the fields below are all taken from the
        // lines and the sale held by the rules.
        m_regras->Abrir();
        // A sale brought from a quote or a service order keeps that document's discount.
        PnDesconto->setEnabled(m_podeEditar && !m_regras->Venda().DeDocumento());
        MontarCartoes();
        AtualizarTela();
        DBEdit5->setText(m_regras->Venda().CpfNota);
        DBMemo1->setPlainText(m_regras->Venda().Observacoes);
        AplicarModoDaTela();
        // Repeated after AplicarModoDaTela so that this rule has the last word on the discount
        // panel.
        PnDesconto->setEnabled(m_podeEditar && !m_regras->Venda().DeDocumento());
        FocarPagamento();
    } catch (std::exception& ex) {
        m_abrindo = false;
        TratarNaAplicacao(this, ex);
        // Set before the delayed close, so an Esc arriving in between neither tries to undo money
        // nor asks about a sale that failed to open.
        FSairSemPerguntar = true;
        // Left to the window's own loop: a dialog closed while exec() is still
        // showing it stays in exec() hidden, and the till would hang there.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    m_abrindo = false;
}

void TfrmFechaVenda::MontarCartoes() {
    // The cards are rebuilt from nothing, and card i stands for line i of Linhas(). The click
    // handlers capture that index, so a change in the order or number of lines requires building
    // the cards again.
    qDeleteAll(FLinhas);
    FLinhas.clear();
    QString teclas;
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaFPG& l = linhas[i];
        auto* c = new TCartaoFormaPgto(FPainelGrade);
        c->setObjectName(QStringLiteral("cartaoFpg%1").arg(l.Forma));
        c->IdForma = l.Forma;
        c->Tipo = l.Tipo.trimmed();
        // A null key means the method has no shortcut, and the card gets an empty text instead of
        // a null character.
        c->SetTecla(l.Tecla.isNull() ? QString() : QString(l.Tecla));
        c->SetGlifo(GlifoDoTipo(l.Tipo));
        c->SetCaption(l.Nome);
        connect(c, &TCartaoFormaPgto::OnClick, this, [this, i] {
            if (!m_podeEditar) return;
            // LancarValorDigitado takes no index, so the clicked card has to become the current
            // one before the typed value is posted.
            TornarCorrente(i);
            Rodar([&] { LancarValorDigitado(); });
        });
        connect(c, &TCartaoFormaPgto::OnDesfazer, this, [this, i] { Rodar([&] { TirarPagamentoDoCartao(i); }); });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        c->show();
        FLinhas << c;
        if (!l.Tecla.isNull()) teclas += l.Tecla;
    }
    LogInfo(kArea, QStringLiteral("grade de formas montada"), QStringLiteral("%1 formas | teclas %2").arg(linhas.size()).arg(teclas));
    // Cash is the starting method. A negative index means there is none, and the first card is
    // taken; with no cards at all FCorrente is still 0, so code that indexes with it must check
    // the range.
    const int dinheiro = m_regras->IndiceDoDinheiro();
    FCorrente = dinheiro >= 0 ? dinheiro : 0;
    ArrumarCartoes();
}

void TfrmFechaVenda::ArrumarCartoes() {
    if (!FRolagemGrade) return;
    const QSize area = FRolagemGrade->size();
    const int barra = FRolagemGrade->verticalScrollBar()->sizeHint().width();
    const TArranjoCartoes a = ArranjoDosCartoes(FLinhas.size(), area.width(), area.height(), barra);
    // When scrolling is needed, the panel leaves room for the bar and 2 more pixels: an area 600
    // wide with a bar of 16 gives 582. Otherwise the panel has exactly the size of the area.
    FPainelGrade->resize(a.Rolagem ? area.width() - barra - 2 : area.width(), a.Rolagem ? a.Altura : area.height());
    for (int i = 0; i < FLinhas.size() && i < a.Cartoes.size(); ++i) FLinhas[i]->setGeometry(a.Cartoes[i]);
}

// "Concluir" and "Cancelar" keep 131 pixels while the footer has room for
// them right of its left group, and share what is left otherwise.
void TfrmFechaVenda::ArrumarRodapeFormas() {
    // Changing the widths below can cause resize events that lead back here; the flag stops that
    // recursion.
    if (m_arrumandoRodape || !m_rodapeFormas) return;
    m_arrumandoRodape = true;
    int direita = 0;
    // Visible buttons of groups below 100 form the left side, and the farthest edge among them
    // wins. QRect::right() is the last pixel inside, hence the 1 added: a button at x 10 with
    // width 90 ends at 100.
    for (auto* b : m_rodapeFormas->findChildren<TBotaoBS*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible() && b->Grupo() < 100) direita = std::max(direita, b->geometry().right() + 1);
    const int largura = LarguraConcluirCancelar(m_rodapeFormas->width(), direita);
    // Nothing is rearranged when both widths are already right, which spares a new round of
    // layout.
    if (btnConcluir->width() != largura || btnCancelar->width() != largura) {
        for (TBotaoPDV* b : {btnConcluir, btnCancelar}) b->setFixedWidth(largura);
        ArrumarBotoes(m_rodapeFormas);
    }
    m_arrumandoRodape = false;
}

void TfrmFechaVenda::PintarBarraRecebida(TPainelBS* cartao, QPainter& p) {
    // The track is 6 pixels high and centred 22 above the bottom, with 14 free at each side. A
    // card of 300 by 100 gets a track 272 wide starting at y 75.
    const QRect trilho(14, cartao->height() - 22 - 3, cartao->width() - 28, 6);
    PintarRetanguloArredondado(p, trilho, 3, 1, 70, clNenhuma, clBranco);
    const int cheio = LarguraRecebida(FProgressoFPG, trilho.width());
    // The received part is painted over the faint track. At zero width it is left out, so no trace
    // of a bar shows before money comes in.
    if (cheio > 0) PintarRetanguloArredondado(p, QRect(trilho.left(), trilho.top(), cheio, trilho.height()), 3, 1, 255,
                                              clNenhuma, clBranco);
}

// The outcome card: the texts as wide as the card less 42, the check box 14
// pixels above the bottom, the blocks spread by the room left.
void TfrmFechaVenda::ArrumarDesfecho() {
    QWidget* c = FCartaoDesfecho;
    // The 42 pixels are the margin of 21 on both sides, so a card 400 wide leaves 358 for the
    // texts. A card narrower than the margins gives 0 and not a negative width.
    const int largura = std::max(0, c->width() - 42), x = 21;
    chkEntrega->adjustSize();
    // The check box is placed first because its top is the limit handed to PosicoesDoDesfecho. In
    // a card 300 high with a box of 20 that limit is 266.
    chkEntrega->move(14, c->height() - 14 - chkEntrega->height());
    int linhas = 0;
    for (QLabel* l : FLbGaveta) linhas += l->text().isEmpty() ? 0 : 1;
    // isHidden() tells whether the title itself was hidden; isVisible() would also be false
    // whenever the page around it is not on screen.
    const bool comGaveta = !FLbGavetaTit->isHidden();
    const TPosicoesDesfecho p = PosicoesDoDesfecho(chkEntrega->y(), linhas, comGaveta);
    const auto por = [&](QLabel* l, int y) { l->setGeometry(x, y, largura, l->sizeHint().height()); };
    por(FRotFecharTit, p.Titulo);
    por(FRotNumeroTit, p.NumeroTit);
    por(FLbNumero, p.Numero);
    por(FLbTrocoTit, p.TrocoTit);
    por(FLbTrocoValor, p.Troco);
    por(FLbGavetaTit, p.GavetaTit);
    // Shown lines are 22 pixels apart, for example at 200, 222 and 244. An empty line does not
    // advance y, so it leaves no gap.
    int y = p.Gaveta;
    for (QLabel* l : FLbGaveta) {
        l->setVisible(comGaveta && !l->text().isEmpty());
        if (!l->isVisible()) continue;
        por(l, y);
        y += 22;
    }
}

// The receipt preview at the largest font whose 40 columns fit the card.
void TfrmFechaVenda::ArrumarCupom() {
    QWidget* c = FCartaoCupom;
    const int barra = FMemoCupom->verticalScrollBar()->sizeHint().width();
    // Gives the width of 40 characters at a pixel size. In a monospaced font one letter stands for
    // the others, and FonteDoCupom uses this measure to choose the size.
    const auto linha = [](int px) { return QFontMetrics(FonteMonoDoCupom(px)).horizontalAdvance(QString(40, QLatin1Char('M'))); };
    const int px = FonteDoCupom(c->width(), barra, linha);
    FMemoCupom->setFont(FonteMonoDoCupom(px));
    // The memo takes the text, the scroll bar and 10 spare pixels, but no more than the card less
    // 28. With a card of 400, text of 320 and a bar of 16 it is 346 wide and starts at x 27.
    const int largura = std::min(c->width() - 28, linha(px) + barra + 10);
    // Both branches give 60 at a card height of 142, so the size does not jump there. Below that
    // the memo keeps 60 pixels, and a card 300 high gives it 218.
    const int altura = c->height() < 142 ? 60 : c->height() - 82;
    FRotCupomTit->setGeometry(14, 8, c->width() - 28, 18);
    FMemoCupom->setGeometry((c->width() - largura) / 2, 30, largura, altura);
    // The destination text gets what remains under the memo: in a card 300 high it starts at 254
    // and has 40 pixels. In a low card the height stops at 0.
    FRotDestino->setGeometry(14, 30 + altura + 6, c->width() - 28, std::max(0, c->height() - 30 - altura - 12));
}

void TfrmFechaVenda::AtualizarCartoes() {
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    // Cards and lines are paired by position, and both sizes are checked in case the two lists
    // differ in length.
    for (int i = 0; i < FLinhas.size() && i < linhas.size(); ++i) {
        FLinhas[i]->SetValor(linhas[i].Valor);
        FLinhas[i]->SetCorrente(i == FCorrente);
    }
}

void TfrmFechaVenda::AtualizarTela() {
    // The figures come from the rules again on each call, so this has to follow an action that
    // changes the sale or its payments.
    const TVendaFPG& v = m_regras->Venda();
    FRotSubtotal->setText(Moeda(v.Subtotal));
    FRotTotal->setText(Moeda(v.Total));
    const Decimal recebido = m_regras->Soma().Recebido;
    FRotRecebido->setText(QStringLiteral("RECEBIDO  ") + Moeda(recebido));
    // A total of zero gives 0 and avoids the division. Receiving 20 of 80 gives 0.25, and 100 of
    // 80 is held at 1 so the bar does not run past its track.
    FProgressoFPG = v.Total > Decimal() ? std::min(1.0, recebido.ParaDouble() / v.Total.ParaDouble()) : 0;
    // The bar is painted from FProgressoFPG, so the card must be redrawn after the value changes.
    FCartaoTotal->update();
    // The share is worked out to two decimals: 90.00 among 4 people shows 22.50. It is written
    // only to the label here, not to the sale.
    cxMaskEditPorPessoa->setText(Moeda(v.Total.Dividido(Decimal::DeInteiro(JvSpinEdit1->value()), 2)));
    // Text typed in these four fields is replaced by the sale's own discount and surcharge, so a
    // value the rules did not take does not remain on screen.
    for (auto [campo, valor] : {std::pair{edtPercenutal, v.Percentual}, std::pair{edtDesconto, v.Desconto},
                                std::pair{edtPercentualAcrescimo, v.PercentualAcrescimo}, std::pair{edtAcrescimo, v.Acrescimo}})
        campo->setText(Moeda(valor));
    AtualizarCartoes();
    VestirCampoValor();
    SugerirCedulas();
    AtualizarSubtitulo();
}

void TfrmFechaVenda::AtualizarSubtitulo() {
    const TVendaFPG& v = m_regras->Venda();
    bool credito = false;
    // The label is found by its object name, so it must keep the name Label11 inside
    // pnlClienteFPG.
    auto* legenda = pnlClienteFPG->findChild<QLabel*>(QStringLiteral("Label11"));
    legenda->setText(m_regras->LegendaDoCliente(&credito));
    legenda->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(credito ? kVerde : kApagado)));
    // The names are tried in order: NomeCliente, then Nome, then the generic consumer text.
    // Trimming first makes a name of blanks count as empty.
    QString nome = v.NomeCliente.trimmed();
    if (nome.isEmpty()) nome = v.Nome.trimmed();
    if (nome.isEmpty()) nome = QStringLiteral("Consumidor Final");
    FCabSub->setText(QString::fromUtf8("Venda nº %1  ·  %2  ·  F2 troca o cliente").arg(v.Codigo).arg(nome));
}

void TfrmFechaVenda::VestirCampoValor() {
    const TFaixaValor f = m_regras->Faixa();
    // AzulCheia falls to blue here and is then inverted: white caption on a blue field. The other
    // cases use the colour for caption and border on a white field.
    const TCor cor = f.Cor == TCorFaixa::Vermelha ? kVermelho : f.Cor == TCorFaixa::Verde ? kVerde : kAzul;
    FRotValor->setText(f.Legenda);
    FRotValor->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(f.Cor == TCorFaixa::AzulCheia ? clBranco : cor)));
    FCampoValor->SetCorFundo(f.Cor == TCorFaixa::AzulCheia ? kAzul : clBranco);
    FCampoValor->SetCorBorda(cor);
    edtValorPgto->setReadOnly(f.SomenteLeitura);
    edtValorPgto->setText(Moeda(f.Valor));
    // Kept together with the text just written: the exact value behind it, and a flag raised
    // because the field again holds the program's amount and not one typed by the cashier.
    m_valorVestido = f.Valor;
    m_limparAoDigitar = true;
}

void TfrmFechaVenda::SugerirCedulas() {
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    // The index is checked first because FCorrente can be 0 with no lines loaded. Notes are
    // suggested only for a line of type D that also asks for them.
    const bool dinheiro = FCorrente >= 0 && FCorrente < linhas.size() && linhas[FCorrente].Tipo == QLatin1String("D") &&
                          linhas[FCorrente].SugereCedulas;
    const QList<Decimal> notas = m_regras->Cedulas();
    const bool mostrar = m_comPagamento && m_podeEditar && dinheiro && !notas.isEmpty();
    FBarraCedulas->setVisible(mostrar);
    for (int i = 0; i < FCedulas.size(); ++i) {
        // Buttons beyond the suggested notes are hidden: with six buttons and four notes the last
        // two disappear. The size test also keeps notas[i] within range.
        FCedulas[i]->setVisible(i < notas.size());
        if (i < notas.size()) FCedulas[i]->SetLegenda(TextoDaCedula(notas[i]));
    }
}
