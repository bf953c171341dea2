/*
 * Reads computers, NFC-e series, cash register copies and pending records through FRegras and
 * shows each on its own page, with four counters above. Carregar keeps the rows of a page in
 * FPaginas, with colours and hidden fields, and gives their plain text to the grid's model; the
 * row number links the two. A 10 s timer repeats the reads while the window is shown, and a failed
 * read leaves the rows on screen under a red status. On the pendências page the footer buttons and
 * F7 to F9 act on the current row.
 */
#include "schema/telas/FormPainelTerminais.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "core/watch/SentinelaConexao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString Area = QStringLiteral("Terminais");

// A count card of the header: the value above, the caption below.
class TCartaoContagem : public QFrame {
public:
    // valor is an output: the caller's pointer receives the label created here, and later
    // refreshes write the number straight into it. The label belongs to this frame.
    TCartaoContagem(QWidget* pai, TCor cor, const QString& legenda, const QString& dica, QLabel*& valor) : QFrame(pai) {
        setObjectName(QStringLiteral("cartao"));
        setToolTip(dica);
        setFixedSize(128, 52);
        // The id selector keeps the white box and its border off the labels inside; the thicker
        // left edge takes the colour of the count.
        setStyleSheet(QStringLiteral("#cartao { background: white; border: 1px solid #DEE5E6; border-left: 3px solid %1; border-radius: 6px; }")
                          .arg(CorEmTexto(cor)));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(10, 4, 6, 4);
        l->setSpacing(0);
        valor = new QLabel(QStringLiteral("0"), this);
        valor->setFont(FonteDoTexto(18, true));
        valor->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(CorEmTexto(cor)));
        auto* cap = new QLabel(legenda, this);
        cap->setFont(FonteDoTexto(10, true));
        cap->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent; border: none;"));
        l->addWidget(valor);
        l->addWidget(cap);
    }
    // Left empty on a card that does not react; the mouse handler tests it before calling.
    std::function<void()> AoClicar;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (AoClicar && e->button() == Qt::LeftButton) AoClicar();
    }
};

// Identifies a row by its content, so the selection can be found again after a reload that changes
// the order. The bar keeps the parts apart: company 1 with series 12 gives "1|12" and company 11
// with series 2 gives "11|2", where both would be "112" without it.
QString ChaveDaLinha(int pagina, const TLinhaPainel& l) {
    switch (pagina) {
    case TfrmPainelTerminais::pgComputadores:
        // Fields beginning with # are in the rows but in no column of the grid, so a key has to be
        // made from FPaginas and not from the model.
        return l.value("#COMPUTADOR").Texto + u'|' + l.value("#PROGRAMA").Texto + u'|' + l.value("#SESSAO").Texto;
    case TfrmPainelTerminais::pgSeries: return l.value("EMPRESA").Texto + u'|' + l.value("SERIE").Texto;
    case TfrmPainelTerminais::pgCopias: return l.value("COMPUTADOR").Texto;
    default: return l.value("#CODIGO").Texto + u'|' + l.value("#ORIGEM").Texto;
    }
}
}

// Builds the window without reading any data; the first read comes with showEvent. The body is
// inside a try so that a failure is logged before it goes on to the caller.
TfrmPainelTerminais::TfrmPainelTerminais(TConexao& conexao, TSessao sessao, QWidget* dono)
    : QDialog(dono), FRegras(conexao), FSessao(std::move(sessao)) {
    try {
        setObjectName(QStringLiteral("frmPainelTerminais"));
        setWindowTitle(QStringLiteral("Painel dos Terminais"));
        setFont(FonteDoTexto(12));
        resize(1280, 720);
        // Returns the reason for not querying, or an empty text to go ahead. When the watcher is
        // not running there is no reading to go by, so the query is tried and a failure arrives as
        // an exception.
        ServidorFora = [] {
            if (!TSentinelaConexao::Rodando()) return QString();
            const TLeituraServidor l = TSentinelaConexao::Ler();
            return l.Estado == TEstadoServidor::esInstavel || l.Estado == TEstadoServidor::esSemServidor ? l.Titulo() : QString();
        };
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* topo = new QWidget(this);
        topo->setObjectName(QStringLiteral("topo"));
        topo->setStyleSheet(QStringLiteral("#topo { background: white; }"));
        auto* lt = new QHBoxLayout(topo);
        lt->setContentsMargins(0, 0, 14, 0);
        lt->addWidget(CriarCabecalho(topo, QStringLiteral("Painel dos Terminais"),
                                     QStringLiteral("A conexão de cada computador com o servidor, com versão, caixa, relógio e certificado")),
                      1);
        // The order is fixed: AtualizarComputadores writes to FValores by position, 0 for the
        // divided series, 1 connected, 2 without contact and 3 for today's drops.
        const struct {
            TCor cor;
            const char *legenda, *dica;
        } cartoes[] = {
            {0xB98900, "SÉRIES DIVIDIDAS", "Séries da NFC-e usadas por mais de um computador da mesma empresa: abre a conferência"},
            {0x198754, "CONECTADOS", "Programas que falaram com o servidor no último minuto e meio"},
            {0xDC3545, "SEM CONTATO", "Programas abertos que pararam de falar com o servidor hoje sem terem sido fechados"},
            {0x0D6EFD, "QUEDAS HOJE", "Quedas da conexão com o servidor registradas hoje, somando todos os computadores"}};
        for (int i = 0; i < 4; ++i) {
            auto* c = new TCartaoContagem(topo, cartoes[i].cor, QString::fromUtf8(cartoes[i].legenda), QString::fromUtf8(cartoes[i].dica),
                                          FValores[i]);
            FCartoes[i] = c;
            lt->addWidget(c);
        }
        // The loop above created FCartoes[0] as a TCartaoContagem, which makes the cast valid. The
        // other cards get no click action.
        static_cast<TCartaoContagem*>(FCartoes[0])->AoClicar = [this] { CartaoSeriesClick(); };
        FCartoes[0]->setCursor(Qt::PointingHandCursor);
        // Stays hidden until AtualizarComputadores counts at least one divided series, and is
        // hidden again when the count returns to zero.
        FCartoes[0]->hide();
        layout->addWidget(topo);

        auto* corpo = new QWidget(this);
        auto* lc = new QVBoxLayout(corpo);
        lc->setContentsMargins(18, 10, 18, 10);
        auto* cartao = new TPainelBS(corpo);
        cartao->SetCartao(true);
        cartao->SetCorFundo(clBranco);
        auto* lk = new QVBoxLayout(cartao);
        lk->setContentsMargins(12, 8, 12, 8);
        FAbas = new TAbasBS(cartao);
        FAbas->setObjectName(QStringLiteral("abas"));
        FAbas->SetEstilo(eaSublinha);
        // The tab's index is used directly as the page number and as the index in FPilha, so the
        // tabs, the pages added below and the pg constants must keep the same order.
        FAbas->SetItens({QStringLiteral("Computadores"), QStringLiteral("Séries da NFC-e"), QStringLiteral("Cópias do caixa"),
                         QStringLiteral("Pendências")});
        lk->addWidget(FAbas);
        FPilha = new QStackedWidget(cartao);
        // Each column is a field, a title and a width in pixels. The last text gives weights by
        // field, which go to AjustarColunasElasticas after each load.
        FPilha->addWidget(MontarPagina(pgComputadores,
                                       {{"SITUACAO", "Situação", 100}, {"COMPUTADOR", "Computador", 150}, {"PROGRAMA", "Programa", 100},
                                        {"VERSAO", "Versão", 72}, {"USUARIO", "Usuário", 110}, {"LOTE", "Caixa", 112},
                                        {"SERIE", "Série NFC-e", 92}, {"QUEDAS_HOJE", "Quedas hoje", 92}, {"RELOGIO_DIF_S", "Relógio", 112},
                                        {"CERT_VENCIMENTO", "Certificado", 112}, {"ULTIMO_CONTATO", "Último contato", 120}},
                                       QStringLiteral("Nenhum programa falou com o servidor nos últimos 7 dias"),
                                       QStringLiteral("COMPUTADOR=60;USUARIO=40")));
        // The field names must match the keys of the rows returned by FRegras, since Carregar
        // looks up each cell by this name.
        FPilha->addWidget(MontarPagina(pgSeries,
                                       {{"SITUACAO_SERIE", "Situação", 120}, {"EMPRESA", "Empresa", 64}, {"SERIE", "Série", 56},
                                        {"CONFIGURADA_EM", "Configurada em", 220}, {"EMITIDA_POR", "Emitida por", 160},
                                        {"NOTAS", "Notas", 76}, {"ULTIMA_NOTA", "Última nota", 88}, {"ULTIMA_DATA", "Emitida em", 88},
                                        {"ORIENTACAO", "O que fazer", 300}},
                                       QStringLiteral("Nenhuma série da NFC-e configurada nem emitida"),
                                       QStringLiteral("CONFIGURADA_EM=25;EMITIDA_POR=20;ORIENTACAO=55")));
        FPilha->addWidget(MontarPagina(pgCopias,
                                       {{"SITUACAO_COPIA", "Situação", 120}, {"COMPUTADOR", "Computador", 160}, {"PAPEL", "Papel", 80},
                                        {"IDADE_S", "Montada há", 104}, {"VISTO_HA", "Último contato", 104}, {"ATRASO_S", "Atraso", 72},
                                        {"PENDENTES", "Por receber", 88}, {"BYTES", "Tamanho", 84}, {"LINHAS", "Linhas", 84},
                                        {"CONCILIADA_HA", "Conferida há", 104}, {"ORIENTACAO", "O que fazer", 300}},
                                       QStringLiteral("Nenhum computador guarda cópia (papel Caixa ou Consulta, na Central > Computador)"),
                                       QStringLiteral("COMPUTADOR=40;ORIENTACAO=60")));
        FPilha->addWidget(MontarPagina(pgPendencias,
                                       {{"SITUACAO_PEND", "Situação", 150}, {"COMPUTADOR", "Computador", 150}, {"CRIADA_HA", "Há", 96},
                                        {"O_QUE", "O quê", 190}, {"REFERENCIA", "Onde", 160}, {"DETALHE", "Motivo", 480}},
                                       QStringLiteral("Nenhuma pendência do caixa sem servidor"), QStringLiteral("COMPUTADOR=20;DETALHE=80")));
        lk->addWidget(FPilha, 1);
        lc->addWidget(cartao, 1);
        layout->addWidget(corpo, 1);
        // Connected after the four pages are in the stack, because MostrarPagina switches FPilha
        // and may load a page at once.
        connect(FAbas, &TAbasBS::OnTrocar, this, [this] { MostrarPagina(FAbas->Indice()); });

        auto* rodape = new TPainelBS(this);
        rodape->SetCorFundo(clBranco);
        rodape->SetLinhaTopo(true);
        rodape->setFixedHeight(64);
        // The true asks for a manual refresh: it also reads the series page again, which the timer
        // leaves alone, and it is written to the log.
        btAtualizar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Atualizar"),
                                         QStringLiteral("Consulta de novo o estado de cada computador (a tela também se atualiza sozinha a cada 10 s)"),
                                         [this] { Atualizar(true); }, fnAtualizar);
        btAplicarCaixa = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Aplicar a do caixa"),
                                            QStringLiteral("O servidor recebe o que o caixa gravou sem ele, por cima do que mudou lá (pede o supervisor)"),
                                            [this] { btAplicarCaixaClick(); }, fnProcessar);
        btDescartarCaixa = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Descartar a do caixa"),
                                              QStringLiteral("O servidor fica como está: a mudança que o caixa fez sem ele não sobe (pede o supervisor)"),
                                              [this] { btDescartarCaixaClick(); }, fnExcluir);
        btCiente = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Ciente"),
                                      QStringLiteral("O aviso (fiado acima do limite, crédito do cliente) sai da lista: o gerente viu"),
                                      [this] { btCienteClick(); }, fnEditar);
        btSair = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha o painel"), [this] { reject(); }, fnSair);
        layout->addWidget(rodape);
        // The timer is set up here but runs from showEvent to hideEvent.
        tmAtualizar.setInterval(10000);
        connect(&tmAtualizar, &QTimer::timeout, this, [this] { Atualizar(false); });
        InstalarFocoSublinhado(this);
        // Gives the resolving buttons their first state: hidden, unless the pendências page is the
        // current one.
        AcertarBotoes();
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("abrir o painel dos terminais"), QString::fromUtf8(e.what()));
        throw;
    }
}

// Builds one page and fills its FPaginas entry, through which the other methods reach the grid,
// the model and the labels. The caller adds the returned widget to the stack in page order.
QWidget* TfrmPainelTerminais::MontarPagina(int pagina, const QList<std::tuple<const char*, const char*, int>>& colunas,
                                           const QString& vazio, const QString& pesos) {
    TPaginaTela& p = FPaginas[pagina];
    auto* w = new QWidget(FPilha);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 6, 0, 0);
    p.pesos = pesos;
    // The field names are plain keys, for which Latin-1 is enough; the titles have accents and are
    // converted from UTF-8 below.
    for (const auto& [campo, titulo, largura] : colunas) p.campos << QString::fromLatin1(campo);
    p.modelo = new TModeloConsulta(w);
    // Defines the columns with no rows yet, so that Coluna(i) below has columns to set up.
    p.modelo->Definir(p.campos, {}, {});
    p.modelo->SetSomenteLeitura(true);
    p.grade = new TGradeBS(w);
    p.grade->setObjectName(QStringLiteral("grade%1").arg(pagina));
    p.grade->setModel(p.modelo);
    p.grade->SetSomenteLeitura(true);
    p.grade->SetTextoVazio(vazio);
    p.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < colunas.size(); ++i) {
        p.grade->Coluna(i)->SetTitulo(QString::fromUtf8(std::get<1>(colunas[i])));
        p.grade->Coluna(i)->SetLargura(std::get<2>(colunas[i]));
    }
    // Tags drawn over their cells: a pill in the state's colour, or the text in it.
    connect(p.grade, &TGradeBS::AoDesenharCelula, this, [this, pagina](QPainter* pt, const QRect& r, const QModelIndex& i) {
        const TPaginaTela& pg = FPaginas[pagina];
        // Keeps a paint from reading past the stored rows, for example if the model still had 10
        // rows when linhas already had 8.
        if (i.row() >= pg.linhas.size() || i.column() >= pg.campos.size()) return;
        const TCelulaPainel c = pg.linhas[i.row()].value(pg.campos[i.column()]);
        // Colour 0 means that the cell has no tag and the grid's own drawing stays. Pure black
        // therefore cannot serve as a tag colour.
        if (c.Cor == 0 || c.Texto.isEmpty()) return;
        const bool atual = pg.grade->currentIndex().row() == i.row();
        pt->save();
        // Covers the text drawn underneath. The 1 px inset spares the edge of the cell, and the
        // current row is filled with its highlight colour so that the cell matches its neighbours.
        pt->fillRect(r.adjusted(1, 1, -1, -1), QCor(atual ? Neutro::LinhaRealcada : clBranco));
        const QFont f = FonteDoTexto(c.Etiqueta ? 10 : 11, c.Etiqueta);
        pt->setFont(f);
        // The reserve matches the drawing below. In a cell 100 px wide a tag's text is cut to 82,
        // and with 10 px of padding the pill is 92, inside its limit of 94; plain text is cut to
        // 90, the width left by the margins of 6 and 4.
        const QString texto = QFontMetrics(f).elidedText(c.Texto, Qt::ElideRight, r.width() - (c.Etiqueta ? 18 : 10));
        if (c.Etiqueta) {
            const int largura = QFontMetrics(f).horizontalAdvance(texto) + 10;
            // Centred on the height of the cell; a height of 18 with a radius of 9 gives fully
            // round ends.
            const QRect pilula(r.left() + 4, r.center().y() - 9, std::min(largura, r.width() - 6), 18);
            PintarRetanguloArredondado(*pt, pilula, 9, 0, 255, clNenhuma, c.Cor);
            pt->setPen(Qt::white);
            pt->drawText(pilula, Qt::AlignCenter, texto);
        } else {
            pt->setPen(QCor(c.Cor));
            pt->drawText(r.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, texto);
        }
        pt->restore();
    });
    // setModel creates the selection model, so this connection has to come after it. Moving to
    // another row can enable or disable the footer buttons.
    connect(p.grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { AcertarBotoes(); });
    l->addWidget(p.grade, 1);
    auto* linha = new QHBoxLayout;
    p.resumo = new QLabel(w);
    p.resumo->setObjectName(QStringLiteral("resumo%1").arg(pagina));
    p.resumo->setFont(FonteDoTexto(12, true));
    p.status = new QLabel(w);
    p.status->setObjectName(QStringLiteral("status%1").arg(pagina));
    p.status->setFont(FonteDoTexto(11));
    p.status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linha->addWidget(p.resumo, 1);
    linha->addWidget(p.status, 1);
    l->addLayout(linha);
    return w;
}

// Pages ------------------------------------------------------------------------------

int TfrmPainelTerminais::Pagina() const { return FPilha->currentIndex(); }

// Keeps the tab, the stack and the footer in step, whether the change comes from a click on the
// tab or from the code.
void TfrmPainelTerminais::MostrarPagina(int pagina) {
    // When the change began at the tab, the index is already equal and is not set again. The same
    // test ends the recursion if SetIndice triggers OnTrocar.
    if (FAbas->Indice() != pagina) FAbas->SetIndice(pagina);
    FPilha->setCurrentIndex(pagina);
    // The computers are read by each refresh whichever page is open, so they are not read again
    // here. The other pages are read on entry, as their rows may be old or not loaded yet.
    if (pagina != pgComputadores) AtualizarPagina(pagina, false);
    AcertarBotoes();
}

// When the series page is already open it is just read again; otherwise MostrarPagina both
// switches to it and reads it.
void TfrmPainelTerminais::CartaoSeriesClick() {
    if (Pagina() == pgSeries)
        AtualizarPagina(pgSeries, true);
    else
        MostrarPagina(pgSeries);
}

// The computers come first on any page because the counters in the header depend on that read.
// With the series page open, for example, a timer tick reads the computers alone, while F5 reads
// both.
void TfrmPainelTerminais::Atualizar(bool manual) {
    AtualizarComputadores(manual);
    const int pagina = Pagina();
    // The timer refreshes only the pages that change by themselves.
    if (pagina == pgCopias || pagina == pgPendencias || (manual && pagina == pgSeries)) AtualizarPagina(pagina, manual);
}

// Touches the status label alone. The rows and the summary stay as they were, so a failure message
// appears next to the last data read.
void TfrmPainelTerminais::Status(int pagina, const QString& texto, bool vermelho) {
    QLabel* s = FPaginas[pagina].status;
    s->setText(texto);
    s->setStyleSheet(vermelho ? QStringLiteral("color: #DC3545;") : QStringLiteral("color: #6C757D;"));
}

// Replaces the contents of a page and returns to the row identified by chave. An empty chave, or
// one that is no longer among the rows, leaves alvo at -1 and no row is chosen here.
void TfrmPainelTerminais::Carregar(int pagina, const TPaginaPainel& dados, const QString& chave) {
    TPaginaTela& p = FPaginas[pagina];
    // The full rows are kept besides the model: the painting needs the colours, and the commands
    // need the fields that have no column.
    p.linhas = dados.Linhas;
    std::vector<QVariantList> linhas;
    int alvo = -1;
    for (int i = 0; i < dados.Linhas.size(); ++i) {
        QVariantList v;
        // The cells follow the order of campos, the same order in which the columns were defined.
        for (const QString& c : p.campos) v << dados.Linhas[i].value(c).Texto;
        linhas.push_back(v);
        // The search does not stop at the first match, so the last one would win if two rows had
        // the same key.
        if (!chave.isEmpty() && ChaveDaLinha(pagina, dados.Linhas[i]) == chave) alvo = i;
    }
    p.modelo->Definir(p.campos, {}, std::move(linhas));
    // The index has to be made after Definir, since it must refer to the new rows.
    if (alvo >= 0) p.grade->setCurrentIndex(p.modelo->index(alvo, 0));
    p.resumo->setText(dados.Resumo);
    p.resumo->setStyleSheet(dados.ResumoVermelho ? QStringLiteral("color: #DC3545;") : QStringLiteral("color: #212529;"));
    AjustarColunasElasticas(p.grade, p.pesos);
    // The row may have changed or vanished with the load, so the buttons are set again without
    // relying on a selection signal.
    AcertarBotoes();
}

void TfrmPainelTerminais::AtualizarComputadores(bool manual) {
    // With the server known to be out, the query is skipped and the rows stay. The status gives
    // the time of the last good read, or a waiting text if there has been none. Only a manual
    // request is logged, as the timer would repeat the entry every 10 s.
    const QString fora = ServidorFora ? ServidorFora() : QString();
    if (!fora.isEmpty()) {
        if (manual) LogAviso(Area, QStringLiteral("painel dos terminais"), QStringLiteral("sem consultar: ") + fora);
        Status(pgComputadores,
               fora + (FUltimaAtualizacao.isValid()
                           ? QStringLiteral(": mostrando o que havia às ") + FUltimaAtualizacao.toString(QStringLiteral("HH:mm:ss"))
                           : QStringLiteral(": o painel aparece quando o servidor responder")),
               true);
        return;
    }
    // LinhaAtual refers to the open page. Its number is used for the computers only when theirs is
    // the open one; otherwise it could point to an unrelated row or past the end, so the key stays
    // empty.
    const int l = LinhaAtual();
    const QString chave = Pagina() == pgComputadores && l >= 0 ? ChaveDaLinha(pgComputadores, FPaginas[pgComputadores].linhas[l]) : QString();
    if (manual) LogPasso(Area, QStringLiteral("painel dos terminais"), QStringLiteral("atualizando"));
    try {
        const TPaginaComputadores p = FRegras.LerComputadores();
        Carregar(pgComputadores, p, chave);
        FValores[1]->setText(QString::number(p.Conectados));
        FValores[2]->setText(QString::number(p.SemContato));
        FValores[3]->setText(QString::number(p.QuedasHoje));
        // A second query, made after the grid is already loaded. If it throws, the new rows
        // remain, but the status turns red and the time of the last update does not advance.
        const int divididas = FRegras.SeriesDivididas();
        FValores[0]->setText(QString::number(divididas));
        FCartoes[0]->setVisible(divididas > 0);
        FUltimaAtualizacao = QDateTime::currentDateTime();
        Status(pgComputadores, QStringLiteral("Atualizado às ") + FUltimaAtualizacao.toString(QStringLiteral("HH:mm:ss")) +
                                   QStringLiteral(" · a cada 10 s"),
               false);
        if (manual) LogInfo(Area, QStringLiteral("painel dos terminais"), p.Resumo + QStringLiteral(" | %1 sem contato").arg(p.SemContato));
        // Arms the failure log again, so the next failure after a good read is recorded.
        FFalhaRegistrada = false;
    } catch (const std::exception& e) {
        const QString msg = MensagemDaExcecao(e);
        Status(pgComputadores, QStringLiteral("O painel não foi atualizado: ") + msg, true);
        // The first failure in a row is logged and the timer's repeats are not: a minute of
        // failing ticks, about six, gives one entry. A manual refresh is logged whatever the flag
        // says.
        if (manual || !FFalhaRegistrada) LogErro(Area, QStringLiteral("painel dos terminais"), msg);
        FFalhaRegistrada = true;
    }
}

void TfrmPainelTerminais::AtualizarPagina(int pagina, bool manual) {
    // The computers have their own read, with the counters. Because they leave here, position 0 of
    // the three tables below is empty and the page number can be used as the index.
    if (pagina == pgComputadores) return AtualizarComputadores(manual);
    static const QString foraDe[] = {{}, QStringLiteral(": a conferência volta quando o servidor responder"),
                                     QStringLiteral(": as cópias aparecem quando o servidor responder"),
                                     QStringLiteral(": as pendências aparecem quando o servidor responder")};
    static const QString eventos[] = {{}, QStringLiteral("conferencia de series"), QStringLiteral("copias do caixa"),
                                      QStringLiteral("pendencias do caixa sem servidor")};
    static const QString falhas[] = {{}, QStringLiteral("A conferência não foi feita: "), QStringLiteral("As cópias não foram lidas: "),
                                     QStringLiteral("As pendências não foram lidas: ")};
    // The reason from the watcher is joined to the page's own ending, and the rows already loaded
    // are not touched.
    const QString fora = ServidorFora ? ServidorFora() : QString();
    if (!fora.isEmpty()) {
        Status(pagina, fora + foraDe[pagina], true);
        return;
    }
    // The current row counts only if this page is the open one, as the row number belongs to the
    // grid on screen.
    const int l = Pagina() == pagina ? LinhaAtual() : -1;
    const QString chave = l >= 0 ? ChaveDaLinha(pagina, FPaginas[pagina].linhas[l]) : QString();
    // The series page is not read by the timer, so each of its reads can be logged. The copies and
    // the pendências are logged on manual requests alone, to keep the 10 s refresh out of the log.
    if (manual || pagina == pgSeries) LogPasso(Area, eventos[pagina], QStringLiteral("inicio"));
    try {
        // The last branch stands for the pendências: the computers have already returned and no
        // other page remains.
        const TPaginaPainel p = pagina == pgSeries ? FRegras.LerSeries() : pagina == pgCopias ? FRegras.LerCopias() : FRegras.LerPendencias();
        Carregar(pagina, p, chave);
        // The + binds tighter than ?:, so an absent result gives an empty status and not a label
        // without its time.
        Status(pagina, p.Ausente ? QString() : QStringLiteral("Atualizado às ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
               false);
        // Must follow Carregar, which sets the colour of the summary itself; here it becomes grey.
        if (p.Ausente) FPaginas[pagina].resumo->setStyleSheet(QStringLiteral("color: #6C757D;"));
        if (manual || pagina == pgSeries) LogInfo(Area, eventos[pagina], p.Resumo);
    } catch (const std::exception& e) {
        const QString msg = MensagemDaExcecao(e);
        Status(pagina, falhas[pagina] + msg, true);
        if (manual || pagina == pgSeries) LogErro(Area, eventos[pagina], msg);
    }
}

// Footer and keys ----------------------------------------------------------------------

int TfrmPainelTerminais::LinhaAtual() const {
    // Returns -1 when there is no current row or when the grid's row has no counterpart in linhas,
    // so a result of 0 or more is a valid index for the open page.
    const TPaginaTela& p = FPaginas[Pagina()];
    const int r = p.grade->currentIndex().row();
    return r >= 0 && r < p.linhas.size() ? r : -1;
}

void TfrmPainelTerminais::AcertarBotoes() {
    // Pagina() reads FPilha, so nothing can be decided before it exists. The test of each button
    // below serves the same purpose, as the footer is built after the pages.
    if (!FPilha) return;
    const bool pendencias = Pagina() == pgPendencias;
    // The three buttons are visible on the whole pendências page, but enabled only with a row to
    // act on.
    const bool linha = pendencias && LinhaAtual() >= 0;
    for (TBotaoBS* b : {btAplicarCaixa, btDescartarCaixa, btCiente}) {
        if (!b) continue;
        b->setVisible(pendencias);
        b->setEnabled(linha);
    }
}

// Goes back to the computers page each time. MostrarPagina does not read that page, so
// Atualizar(true) loads it at once instead of leaving it for the first tick, 10 s later.
void TfrmPainelTerminais::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    MostrarPagina(pgComputadores);
    Atualizar(true);
    tmAtualizar.start();
}

// No queries are made for a window that is not on screen; showEvent starts the timer again.
void TfrmPainelTerminais::hideEvent(QHideEvent* e) {
    tmAtualizar.stop();
    QDialog::hideEvent(e);
}

// F7, F8 and F9 test the page and the row themselves, as the keys do not pass through the enabled
// state of the buttons. On other pages they are consumed without effect.
void TfrmPainelTerminais::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_F5: Atualizar(true); return;
    case Qt::Key_F7:
        if (Pagina() == pgPendencias && LinhaAtual() >= 0) btAplicarCaixaClick();
        return;
    case Qt::Key_F8:
        if (Pagina() == pgPendencias && LinhaAtual() >= 0) btDescartarCaixaClick();
        return;
    case Qt::Key_F9:
        if (Pagina() == pgPendencias && LinhaAtual() >= 0) btCienteClick();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

// Resolving ----------------------------------------------------------------------------

void TfrmPainelTerminais::btCienteClick() {
    // The conditions are tested again here, so the command does nothing outside the pendências
    // page or without a current row.
    const int l = LinhaAtual();
    if (Pagina() != pgPendencias || l < 0) return;
    const TLinhaPainel& linha = FPaginas[pgPendencias].linhas[l];
    // Only a row whose situation is AVISO can be acknowledged; for the others the operator is told
    // which keys to use.
    if (linha.value("SITUACAO_PEND").Texto != QLatin1String("AVISO")) {
        Avisar(QStringLiteral("Pendências"), QStringLiteral("F9 marca como ciente só o aviso (o estoque negativo, o fiado acima do limite, o "
                                                            "crédito do cliente). A gravação que não subiu se resolve com F7 ou F8."));
        return;
    }
    if (!Confirmar(QStringLiteral("Aviso do caixa sem servidor"),
                   QStringLiteral("Marcar como ciente? O aviso sai da lista.\r\n\r\n") + linha.value("#DETALHE").Texto, {}, {},
                   QStringLiteral("Sim"), QStringLiteral("Não")))
        return;
    QString aviso;
    // A false result comes with its explanation in aviso. The page is read again in both cases, so
    // the list shows what the server now holds.
    if (!FRegras.Ciente(linha.value("#CODIGO").Texto.toInt(), FSessao.usuario, aviso)) Avisar(QStringLiteral("Pendências"), aviso);
    AtualizarPagina(pgPendencias, true);
}

// Applies or discards what a cash register recorded without the server. The order matters: the
// situation is checked first, then the operator confirms, then a supervisor authorises, and only
// after that is anything written.
void TfrmPainelTerminais::Resolver(QChar resolucao) {
    const int l = LinhaAtual();
    if (Pagina() != pgPendencias || l < 0) return;
    // A copy and not a reference: the timer keeps running while the dialogs below are open, and a
    // refresh may replace linhas in the meantime.
    const TLinhaPainel linha = FPaginas[pgPendencias].linhas[l];
    const QString situacao = linha.value("SITUACAO_PEND").Texto;
    // A notice has nothing to apply or discard, so it is sent to F9 before the general test below,
    // whose message would not fit it.
    if (situacao == QLatin1String("AVISO")) {
        Avisar(QStringLiteral("Pendências"),
               QStringLiteral("Esse é um aviso: a venda já subiu, e não há o que aplicar nem descartar. F9 marca como ciente."));
        return;
    }
    // Any situation other than this one is turned away, including a record already resolved that
    // still waits to be applied at its own computer.
    if (situacao != QLatin1String("ESPERANDO O GERENTE")) {
        Avisar(QStringLiteral("Pendências"),
               QStringLiteral("Escolha uma gravação esperando o gerente: o fechamento sem servidor quem conclui é o PDV daquele caixa, e a "
                              "resolvida espera o Sincronizador dele aplicar."));
        return;
    }
    const QString computador = linha.value("COMPUTADOR").Texto.trimmed();
    // F applies the record and any other value discards it, both in the texts shown here; the
    // character itself is passed on to FRegras.
    const bool aplicar = resolucao == QLatin1Char('F');
    const QString pergunta = aplicar ? QStringLiteral("Aplicar no servidor o que o caixa %1 gravou sem ele, por cima do que mudou no servidor?").arg(computador)
                                     : QStringLiteral("Descartar o que o caixa %1 gravou sem o servidor? O servidor fica como está, e essa gravação não sobe.").arg(computador);
    if (!Confirmar(QStringLiteral("Pendência do caixa sem servidor"), pergunta + QStringLiteral("\r\n\r\n") + linha.value("#DETALHE").Texto,
                   {}, {}, QStringLiteral("Sim"), QStringLiteral("Não")))
        return;
    // The user recorded as resolver is the one in the session if that is a supervisor, and
    // otherwise the one returned by autorizarSupervisor. Without that function, or with a result
    // of zero or less, the method ends before writing.
    int resolvedor = FSessao.usuario;
    if (!FSessao.supervisor) {
        const QString motivo = aplicar ? QStringLiteral("Aplicar no servidor o que o caixa ") + computador + QStringLiteral(" gravou sem ele.")
                                       : QStringLiteral("Descartar o que o caixa ") + computador + QStringLiteral(" gravou sem o servidor.");
        // Without the supervisor's authorisation nothing is resolved.
        resolvedor = FSessao.autorizarSupervisor ? FSessao.autorizarSupervisor(motivo) : 0;
        if (resolvedor <= 0) return;
    }
    // A false result is reported as a record already resolved on another computer, which can
    // happen between the last refresh and this call.
    if (!FRegras.Resolver(linha.value("#CODIGO").Texto.toInt(), resolucao, resolvedor, computador))
        Avisar(QStringLiteral("Pendências"), QStringLiteral("Essa pendência já foi resolvida em outro computador."));
    // Read again after success and refusal alike, so a row resolved elsewhere does not stay as it
    // was.
    AtualizarPagina(pgPendencias, true);
}

// Takes the text from the label, so it gives what is on screen. The index follows the order of the
// cards, from 0 to 3.
QString TfrmPainelTerminais::ValorDoCartao(int i) const { return FValores[i]->text(); }
