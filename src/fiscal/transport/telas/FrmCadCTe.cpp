/*
 * Runs the CT-e editor dialog and the small window that brings an NF-e into it. Ler loads the
 * stored CT-e into m_cab and the widgets, Alterado closes the transmit button on an edit, and
 * Gravar writes the header and opens that button again once nothing is missing. The grids skip
 * this cycle: a valid cell edit goes straight to the database and the grid is then reloaded from
 * it. The situation held in m_cab decides which buttons and fields are open, and m_lendo marks
 * loading, so that filling the widgets is not taken for an edit.
 */
#include "fiscal/transport/telas/FrmCadCTe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/DocumentoCTe.h"
#include "fiscal/transport/ImportacaoNFeCTe.h"
#include "fiscal/transport/TransmissaoCTe.h"
#include "fiscal/transport/telas/PecasConsoleCTe.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kCTe = QStringLiteral("CTe");

// Refills a list and keeps the selected key when the new list still has it; otherwise findData
// gives -1 and entry 0 is selected, the blank one when vazio is true. Signals are blocked during
// the change, so neither Alterado nor LerReboques runs: a caller whose selection may have moved
// must refresh what depends on it.
void Encher(QComboBox* cb, const std::vector<TOpcaoCTe>& opcoes, bool vazio = true) {
    const QString atual = cb->currentData().toString();
    cb->blockSignals(true);
    cb->clear();
    if (vazio) cb->addItem(QString(), QString());
    for (const TOpcaoCTe& o : opcoes) cb->addItem(o.Texto, o.Chave);
    cb->setCurrentIndex(qMax(0, cb->findData(atual)));
    cb->blockSignals(false);
}

// Selects by key, falling back to the first entry when the key is not in the list. Unlike Encher
// it lets the signals through, so loading code sets m_lendo first. Keys are compared as strings,
// so a numeric code has to be converted before the call.
void Escolher(QComboBox* cb, const QString& chave) { cb->setCurrentIndex(qMax(0, cb->findData(chave))); }

// Money with its two decimals and the decimal comma, as typed back.
QString Dinheiro(const Decimal& v) { return v.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }

// Cells are editable by default; false removes only the edit flag, so the cell can still be
// selected and read.
QTableWidgetItem* Celula(const QString& texto, bool editavel = true) {
    auto* i = new QTableWidgetItem(texto);
    if (!editavel) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}
}  // namespace

// The build order matters: the header and tabs create the widgets, the footer creates the buttons,
// CarregarListas fills the lists, and only then can Ler select the stored keys in them. Calling
// Ler before the lists are filled would leave those fields without their stored choice.
TfrmCadCTe::TfrmCadCTe(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), d(dados), m_codigo(codigo) {
    setObjectName(QStringLiteral("frmCadCTe"));
    setWindowTitle(QStringLiteral("Emissão de CT-e"));
    setFont(FonteDoTexto(11));
    resize(1240, 700);
    // The component is built on demand by Transmitir, not here, so the configuration and the
    // certificate are read again at each transmission and a problem with either does not keep the
    // editor from opening. Being a stored function, it can be replaced from outside this
    // constructor.
    CriarComponente = [this] {
        const TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(d.Conexao, d.idEmpresa, TModeloCTe::moCTe);
        return std::make_unique<TComponenteCTe>(c, TdmCTe::AbrirCertificado(c));
    };
    // The footer buttons F6 to F9 call this with their own key code, which tells the register to
    // open.
    AbrirCadastro = [this](int tecla) { AbrirCadastroDoEditor(d, this, tecla); };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Emissão de CT-e"),
                                    QStringLiteral("Conhecimento de transporte rodoviário: rota, partes, veículo, carga e impostos.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(12, 6, 12, 4);
    CriarCabecalhoCTe(area);
    la->addWidget(painelCabecalho);
    CriarAbas(area);
    la->addWidget(abas, 1);
    caixa->addWidget(area, 1);
    CriarRodapeCTe();
    CarregarListas();
    Ler();
    // Until the first change, only a CT-e issued off-line is ready to transmit.
    btTransmitir->setEnabled(m_cab.Situacao == QLatin1String("O"));
}

TfrmCadCTe::~TfrmCadCTe() = default;

// Lays out the fields above the tabs. They all sit in painelCabecalho, so AplicarSituacaoNaTela
// can lock the whole header with a single setEnabled.
void TfrmCadCTe::CriarCabecalhoCTe(QWidget* area) {
    painelCabecalho = new QWidget(area);
    painelCabecalho->setObjectName(QStringLiteral("painelCabecalho"));
    auto* g = new QGridLayout(painelCabecalho);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    const auto rotulo = [&](const QString& t, int linha, int coluna) { g->addWidget(new QLabel(t, painelCabecalho), linha, coluna); };
    // Each header list made here reports its changes to Alterado. The minimum contents length and
    // the size policy keep the width independent of the entries, so a long name cannot stretch the
    // grid.
    const auto combo = [&](const char* nome) {
        auto* cb = new QComboBox(painelCabecalho);
        cb->setObjectName(QString::fromLatin1(nome));
        cb->setEditable(false);
        cb->setMinimumContentsLength(12);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { Alterado(); });
        return cb;
    };
    lbNumero = new QLabel(painelCabecalho);
    lbNumero->setObjectName(QStringLiteral("lbNumero"));
    lbEmitente = new QLabel(painelCabecalho);
    lbSituacao = new QLabel(painelCabecalho);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    rotulo(QStringLiteral("Nº CTe"), 0, 0);
    g->addWidget(lbNumero, 0, 1);
    rotulo(QStringLiteral("Emitente"), 0, 2);
    g->addWidget(lbEmitente, 0, 3);
    g->addWidget(lbSituacao, 0, 4, 1, 2);
    cbCfop = combo("cbCfop");
    rotulo(QStringLiteral("Natureza de Operação / CFOP"), 1, 0);
    g->addWidget(cbCfop, 1, 1, 1, 3);
    cbTransportador = combo("cbTransportador");
    rotulo(QStringLiteral("Transportador"), 1, 4);
    g->addWidget(cbTransportador, 1, 5);
    edData = new QDateEdit(painelCabecalho);
    edEntrega = new QDateEdit(painelCabecalho);
    // dateChanged also fires when the code sets a date, so loading depends on m_lendo to keep
    // Alterado quiet.
    for (QDateEdit* e : {edData, edEntrega}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        connect(e, &QDateEdit::dateChanged, this, [this] { Alterado(); });
    }
    edData->setObjectName(QStringLiteral("edData"));
    edEntrega->setObjectName(QStringLiteral("edEntrega"));
    rotulo(QStringLiteral("Data de Emissão"), 2, 0);
    g->addWidget(edData, 2, 1);
    rotulo(QStringLiteral("Data de Entrega"), 2, 2);
    g->addWidget(edEntrega, 2, 3);
    cbTipo = combo("cbTipo");
    // The position of the entry is what gets stored: Ler selects index 1 for Finalidade 1 and
    // index 0 for anything else, and Coletar saves currentIndex. Inserting or reordering entries
    // would change the meaning of saved records.
    cbTipo->addItem(QStringLiteral("NORMAL"), 0);
    cbTipo->addItem(QStringLiteral("COMPLEMENTAR"), 1);
    rotulo(QStringLiteral("Tipo"), 2, 4);
    g->addWidget(cbTipo, 2, 5);
    cbPlaca = combo("cbPlaca");
    // A second connection on the same signal, next to the one made by combo. LerReboques does not
    // look at m_lendo, so the trailers follow the plate during loading too.
    connect(cbPlaca, &QComboBox::currentIndexChanged, this, [this] { LerReboques(); });
    rotulo(QStringLiteral("Placa Principal"), 3, 0);
    g->addWidget(cbPlaca, 3, 1);
    lbReboques = new QLabel(QStringLiteral("Reboques:"), painelCabecalho);
    lbReboques->setObjectName(QStringLiteral("lbReboques"));
    g->addWidget(lbReboques, 3, 2, 1, 2);
    cbTomador = combo("cbTomador");
    // There is no blank entry here, so Escolher shows REMETENTE for a stored key that is neither 0
    // nor 1.
    cbTomador->addItem(QStringLiteral("REMETENTE"), QStringLiteral("0"));
    cbTomador->addItem(QStringLiteral("DESTINATÁRIO"), QStringLiteral("1"));
    rotulo(QStringLiteral("Tomador Serviço"), 3, 4);
    g->addWidget(cbTomador, 3, 5);
    cbDestinatario = combo("cbDestinatario");
    rotulo(QStringLiteral("Destinatário"), 4, 0);
    g->addWidget(cbDestinatario, 4, 1, 1, 3);
    cbRemetente = combo("cbRemetente");
    rotulo(QStringLiteral("Remetente"), 5, 0);
    g->addWidget(cbRemetente, 5, 1, 1, 3);
    ckAvulso = new QCheckBox(QStringLiteral("Informar Documentos Avulso"), painelCabecalho);
    ckAvulso->setObjectName(QStringLiteral("ckAvulso"));
    connect(ckAvulso, &QCheckBox::toggled, this, [this] { Alterado(); });
    g->addWidget(ckAvulso, 4, 4, 1, 2);
    cbCidadeIni = combo("cbCidadeIni");
    cbCidadeFim = combo("cbCidadeFim");
    lbUFIni = new QLabel(painelCabecalho);
    lbUFFim = new QLabel(painelCabecalho);
    rotulo(QStringLiteral("Origem do Carregamento"), 6, 0);
    g->addWidget(cbCidadeIni, 6, 1, 1, 2);
    g->addWidget(lbUFIni, 6, 3);
    rotulo(QStringLiteral("Destino Final do Carregamento"), 6, 4);
    g->addWidget(cbCidadeFim, 6, 5);
    g->addWidget(lbUFFim, 6, 6);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(5, 2);
}

// Tab positions are relied on elsewhere: AplicarSituacaoNaTela treats index 0 as the items grid
// and locks the others, and Coletar jumps to the last tab when a value is invalid. Keep the items
// first and the totals last when adding a tab.
void TfrmCadCTe::CriarAbas(QWidget* area) {
    abas = new QTabWidget(area);
    abas->setObjectName(QStringLiteral("abas"));
    gradeItens = new QTableWidget(0, 6, abas);
    gradeItens->setObjectName(QStringLiteral("gradeItens"));
    gradeItens->setHorizontalHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Descrição"), QStringLiteral("Chave Documento"),
                                           QStringLiteral("Preço"), QStringLiteral("Qtd."), QStringLiteral("Total")});
    gradeItens->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    gradeItens->setColumnWidth(1, 280);
    // Insert, Down and Delete on the grid are handled in eventFilter, ahead of the table's own key
    // handling.
    gradeItens->installEventFilter(this);
    // itemChanged fires for cells set by the code as well as by the user. Without the m_lendo
    // test, LerItens would write each row back while still filling the grid, and GravarItem would
    // in turn call LerItens again.
    connect(gradeItens, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!m_lendo) GravarItem(i->row());
    });
    abas->addTab(gradeItens, QStringLiteral("&Itens"));
    edObsFisco = new QPlainTextEdit(abas);
    edObsFisco->setObjectName(QStringLiteral("edObsFisco"));
    abas->addTab(edObsFisco, QStringLiteral("Informações do Fisco"));
    edObsContribuinte = new QPlainTextEdit(abas);
    edObsContribuinte->setObjectName(QStringLiteral("edObsContribuinte"));
    abas->addTab(edObsContribuinte, QStringLiteral("Informações do Contribuinte"));
    // textChanged also fires on setPlainText, so here too m_lendo is what tells loading from
    // typing.
    for (QPlainTextEdit* e : {edObsFisco, edObsContribuinte}) connect(e, &QPlainTextEdit::textChanged, this, [this] { Alterado(); });
    gradeSeguradoras = new QTableWidget(0, 5, abas);
    gradeSeguradoras->setObjectName(QStringLiteral("gradeSeguradoras"));
    gradeSeguradoras->setHorizontalHeaderLabels({QStringLiteral("Responsável"), QStringLiteral("Nome"), QStringLiteral("Valor"),
                                                 QStringLiteral("Apolice"), QStringLiteral("Averbação")});
    gradeSeguradoras->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gradeSeguradoras->setColumnWidth(0, 180);
    gradeSeguradoras->installEventFilter(this);
    connect(gradeSeguradoras, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!m_lendo) GravarSeguradora(i->row());
    });
    abas->addTab(gradeSeguradoras, QStringLiteral("Seguradora"));
    auto* chave = new QWidget(abas);
    auto* lc = new QGridLayout(chave);
    edChaveReferenciada = new QLineEdit(chave);
    edChaveReferenciada->setObjectName(QStringLiteral("edChaveReferenciada"));
    edChaveReferenciada->setMaxLength(44);
    // textEdited fires only when the user types, not on setText, so loading this field raises no
    // change.
    connect(edChaveReferenciada, &QLineEdit::textEdited, this, [this] { Alterado(); });
    lc->addWidget(new QLabel(QStringLiteral("Chave do CT-e complementado"), chave), 0, 0);
    lc->addWidget(edChaveReferenciada, 0, 1);
    lc->setRowStretch(1, 1);
    abas->addTab(chave, QStringLiteral("Chave Referenciada"));
    auto* totais = new QWidget(abas);
    auto* lt = new QGridLayout(totais);
    // Creates one labelled text field on the totals tab; the label takes the given column and the
    // field the next one, which is why the callers use columns 0, 2 and 4. Typing calls Alterado,
    // while the setText calls of Ler and RecalcularIcms do not.
    const auto campo = [&](const QString& t, const char* nome, int linha, int coluna) {
        auto* e = new QLineEdit(totais);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(20);
        connect(e, &QLineEdit::textEdited, this, [this] { Alterado(); });
        lt->addWidget(new QLabel(t, totais), linha, coluna);
        lt->addWidget(e, linha, coluna + 1);
        return e;
    };
    edQtd = campo(QStringLiteral("Quantidade"), "edQtd", 0, 0);
    cbMetragem = new QComboBox(totais);
    cbMetragem->setObjectName(QStringLiteral("cbMetragem"));
    cbMetragem->addItem(QString(), QString());
    // The key is the position without the blank entry. Before M3 is added the list already holds
    // one entry, so M3 gets 1 - 1 = 0, then KG 1, TON 2, UNIDADE 3 and LITROS 4. These keys are
    // saved in Metragem, so a new unit belongs at the end.
    for (const char* u : {"M3", "KG", "TON", "UNIDADE", "LITROS"}) cbMetragem->addItem(QString::fromLatin1(u), QString::number(cbMetragem->count() - 1));
    connect(cbMetragem, &QComboBox::currentIndexChanged, this, [this] { Alterado(); });
    lt->addWidget(new QLabel(QStringLiteral("Unidade"), totais), 0, 2);
    lt->addWidget(cbMetragem, 0, 3);
    edValorCarga = campo(QStringLiteral("Valor da Carga"), "edValorCarga", 0, 4);
    edBase = campo(QStringLiteral("Base Calculo"), "edBase", 1, 0);
    edAliquota = campo(QStringLiteral("Alíquota"), "edAliquota", 1, 2);
    edValorServico = campo(QStringLiteral("Valor do Serviço"), "edValorServico", 1, 4);
    edRecebido = campo(QStringLiteral("Valor Recebido"), "edRecebido", 2, 0);
    edValorIcms = campo(QStringLiteral("Valor ICMS"), "edValorIcms", 2, 2);
    // Calculated, not typed: RecalcularIcms fills it, and Coletar does not read it back.
    edValorIcms->setReadOnly(true);
    edOutros = campo(QStringLiteral("Outros Tributos"), "edOutros", 2, 4);
    cbCst = new QComboBox(totais);
    cbCst->setObjectName(QStringLiteral("cbCst"));
    // Filled before the connect below, so adding the entries triggers no recalculation. The blank
    // entry stands for no CST chosen.
    for (const char* c : {"", "00", "20", "40", "41", "51", "60", "90", "99"}) cbCst->addItem(QString::fromLatin1(c), QString::fromLatin1(c));
    connect(cbCst, &QComboBox::currentIndexChanged, this, [this] { Alterado(); RecalcularIcms(); });
    lt->addWidget(new QLabel(QStringLiteral("CST"), totais), 3, 0);
    lt->addWidget(cbCst, 3, 1);
    // The tax follows the base and the rate when the user leaves the field or presses Enter, not
    // at each key, so a half-typed number does not pass through the calculation.
    for (QLineEdit* e : {edBase, edAliquota}) connect(e, &QLineEdit::editingFinished, this, [this] { RecalcularIcms(); });
    lt->setRowStretch(4, 1);
    abas->addTab(totais, QStringLiteral("&Totais / Impostos"));   // Alt+T from anywhere in the editor
}

// Creates the function buttons. keyPressEvent clicks these same buttons for F2 to F9, so a key
// obeys the enabled and visible state of its button. The footer is added last so that it stays
// under the tabs.
void TfrmCadCTe::CriarRodapeCTe() {
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btGravar = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Gravar"), QStringLiteral("Grava o CT-e"), [this] { Gravar(); }, fnGravar);
    btTransmitir = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Transmitir"), QStringLiteral("Envia o CT-e à Sefaz"),
                                      [this] { Transmitir(); }, fnProcessar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Imprimir"), QStringLiteral("DACTE do CT-e"), [this] { Imprimir(); }, fnImprimir);
    btImportar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Importar"), QStringLiteral("Importa uma NF-e para o CT-e"),
                                    [this] { Importar(); }, fnConsultar);
    // Returns the click handler for one register key. After the register closes the lists are
    // reloaded, so a new record can be chosen at once and unsaved choices are kept by Encher. F8
    // also rereads the trailers, because Encher blocks the plate's signal and the trailers may
    // have changed under the same plate.
    const auto cadastro = [this](int tecla) {
        return [this, tecla] {
            AbrirCadastro(tecla);
            CarregarListas();
            if (tecla == Qt::Key_F8) LerReboques();
        };
    };
    btDestinatario = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Destinat."), QStringLiteral("Cadastro de destinatários"),
                                        cadastro(Qt::Key_F6), fnNeutro);
    btTransportador = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Transp."), QStringLiteral("Cadastro de transportadoras"),
                                         cadastro(Qt::Key_F7), fnNeutro);
    btVeiculos = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Veículos"), QStringLiteral("Cadastro de veículos"), cadastro(Qt::Key_F8), fnNeutro);
    btRemetente = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Remet."), QStringLiteral("Cadastro de remetentes"), cadastro(Qt::Key_F9), fnNeutro);
    btSair = CriarBotaoDaFuncao(rodape, QStringLiteral("F12 · Sair"), QStringLiteral("Fecha o CT-e"), [this] { Sair(); }, fnSair);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btTransmitir->setObjectName(QStringLiteral("btTransmitir"));
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btImportar->setObjectName(QStringLiteral("btImportar"));
    btDestinatario->setObjectName(QStringLiteral("btDestinatario"));
    // The recipients register opens from here only for a user the main
    // window shows the people menu to.
    btDestinatario->setVisible(d.vLiberaPessoa);
    btTransportador->setObjectName(QStringLiteral("btTransportador"));
    btVeiculos->setObjectName(QStringLiteral("btVeiculos"));
    btRemetente->setObjectName(QStringLiteral("btRemetente"));
    btSair->setObjectName(QStringLiteral("btSair"));
    layout()->addWidget(rodape);
}

// Reloads the lists that come from the database and leaves the other fields alone, so it may run
// in the middle of an edit. Fixed lists such as the type, the payer and the CST are not touched.
void TfrmCadCTe::CarregarListas() {
    m_lendo = true;
    Encher(cbCfop, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Cfops, d.idEmpresa));
    Encher(cbTransportador, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Transportadoras, d.idEmpresa));
    Encher(cbPlaca, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Veiculos, d.idEmpresa));
    Encher(cbDestinatario, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Destinatarios, d.idEmpresa));
    Encher(cbRemetente, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Remetentes, d.idEmpresa));
    const std::vector<TOpcaoCTe> cidades = OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Cidades, d.idEmpresa);
    for (QComboBox* cb : {cbCidadeIni, cbCidadeFim}) {
        Encher(cb, cidades);
        // Each city entry carries its state in UserRole + 1, where Alterado and Coletar look for
        // it. The + 1 on the index skips the blank entry: cidades[0] is entry 1 of the list. The
        // blank entry has no state, so choosing it yields an empty text.
        for (size_t i = 0; i < cidades.size(); ++i) cb->setItemData(int(i) + 1, cidades[i].UF, Qt::UserRole + 1);
    }
    m_lendo = false;
}

// Replaces everything on screen with what is stored, unsaved edits included, so callers save the
// header first when those edits matter. Alterado and RecalcularIcms stay silent meanwhile, and the
// stored ICMS is shown as it is instead of being recalculated.
void TfrmCadCTe::Ler() {
    m_lendo = true;
    m_cab = LerCabecalhoCTe(d.Conexao, m_codigo);
    lbNumero->setText(QString::number(m_cab.Numero));
    lbEmitente->setText(FantasiaDaEmpresa(d.Conexao, m_cab.Empresa));
    lbSituacao->setText(TextoSituacaoCTe(m_cab.Situacao, false));
    // A code of 0 means none and becomes an empty key, which selects the blank entry. The other
    // numeric codes below follow the same rule.
    Escolher(cbCfop, m_cab.Cfop ? QString::number(m_cab.Cfop) : QString());
    Escolher(cbTransportador, m_cab.Transportador ? QString::number(m_cab.Transportador) : QString());
    // A CT-e without an issue date shows today, and without a delivery date it shows the issue
    // date just set, so edData has to be filled first. These defaults reach the database only when
    // the header is saved.
    edData->setDate(m_cab.Data.isValid() ? m_cab.Data : QDate::currentDate());
    edEntrega->setDate(m_cab.DataEntrega.isValid() ? m_cab.DataEntrega : edData->date());
    cbTipo->setCurrentIndex(m_cab.Finalidade == 1 ? 1 : 0);
    Escolher(cbPlaca, m_cab.Placa);
    Escolher(cbTomador, m_cab.Tomador);
    Escolher(cbDestinatario, m_cab.Destinatario ? QString::number(m_cab.Destinatario) : QString());
    Escolher(cbRemetente, m_cab.Remetente ? QString::number(m_cab.Remetente) : QString());
    Escolher(cbCidadeIni, m_cab.CodMunIni ? QString::number(m_cab.CodMunIni) : QString());
    Escolher(cbCidadeFim, m_cab.CodMunFim ? QString::number(m_cab.CodMunFim) : QString());
    // Set by hand because Alterado, which normally fills the state labels when a city changes,
    // returns early during loading.
    lbUFIni->setText(m_cab.UFIni);
    lbUFFim->setText(m_cab.UFFim);
    ckAvulso->setChecked(m_cab.DocumentoAvulso);
    edObsFisco->setPlainText(m_cab.ObsFisco);
    edObsContribuinte->setPlainText(m_cab.ObsContribuinte);
    edChaveReferenciada->setText(m_cab.ChaveReferenciada);
    edQtd->setText(FormatarValorDigitado(m_cab.Qtd));
    Escolher(cbMetragem, m_cab.Metragem);
    edValorCarga->setText(Dinheiro(m_cab.ValorCarga));
    edBase->setText(Dinheiro(m_cab.Base));
    edAliquota->setText(Dinheiro(m_cab.Aliquota));
    edValorServico->setText(Dinheiro(m_cab.ValorServico));
    edRecebido->setText(Dinheiro(m_cab.Recebido));
    edValorIcms->setText(Dinheiro(m_cab.ValorIcms));
    edOutros->setText(Dinheiro(m_cab.OutrosTributos));
    Escolher(cbCst, m_cab.Cst);
    // Cleared before the grids are read, since LerItens and LerSeguradoras each set and clear the
    // flag themselves. A call to either inside the guarded part would end the protection early.
    m_lendo = false;
    LerItens();
    LerSeguradoras();
    LerReboques();
    // Comes last because it depends on the situation just read into m_cab.
    AplicarSituacaoNaTela();
}

// Rebuilds the grid from the database. It runs after each insert, change or deletion, whether or
// not it worked, so the grid shows what is stored and a refused entry disappears.
void TfrmCadCTe::LerItens() {
    m_lendo = true;
    const std::vector<TItemEditorCTe> itens = ItensDoCTe(d.Conexao, m_codigo);
    gradeItens->setRowCount(int(itens.size()));
    for (int r = 0; r < int(itens.size()); ++r) {
        const TItemEditorCTe& i = itens[size_t(r)];
        auto* doc = Celula(QString::number(i.Numero));
        // The item's database code travels hidden in the document cell. GravarItem and
        // ExcluirItemAtual take it from there, so a row is never identified by its position.
        doc->setData(Qt::UserRole, i.Codigo);
        gradeItens->setItem(r, 0, doc);
        gradeItens->setItem(r, 1, Celula(i.Descricao));
        gradeItens->setItem(r, 2, Celula(i.Chave));
        gradeItens->setItem(r, 3, Celula(Dinheiro(i.Preco)));
        gradeItens->setItem(r, 4, Celula(FormatarValorDigitado(i.Qtd)));
        // The total is shown only: it is not editable and GravarItem does not send it.
        gradeItens->setItem(r, 5, Celula(Dinheiro(i.Total), false));
    }
    m_lendo = false;
}

// Works like LerItens, except that column 0 holds a list widget in place of a cell. The hidden
// insurer code therefore sits in column 1, with the name.
void TfrmCadCTe::LerSeguradoras() {
    m_lendo = true;
    const std::vector<TSeguradoraCTe> lista = SeguradorasDoCTe(d.Conexao, m_codigo);
    gradeSeguradoras->setRowCount(int(lista.size()));
    for (int r = 0; r < int(lista.size()); ++r) {
        const TSeguradoraCTe& s = lista[size_t(r)];
        auto* resp = new QComboBox(gradeSeguradoras);
        resp->addItems({QStringLiteral("Emitente do CT-e"), QStringLiteral("Tomador de Serviço")});
        resp->setCurrentText(s.Responsavel);
        // Connected after the stored value is selected, so that selection saves nothing. The
        // handler looks for the row that holds this widget when it fires, because a row number
        // captured here could be out of date by then.
        connect(resp, &QComboBox::currentIndexChanged, this, [this, resp] {
            for (int l = 0; l < gradeSeguradoras->rowCount(); ++l)
                if (gradeSeguradoras->cellWidget(l, 0) == resp) GravarSeguradora(l);
        });
        gradeSeguradoras->setCellWidget(r, 0, resp);
        auto* nome = Celula(s.Nome);
        nome->setData(Qt::UserRole, s.Codigo);
        gradeSeguradoras->setItem(r, 1, nome);
        gradeSeguradoras->setItem(r, 2, Celula(FormatarValorDigitado(s.Valor)));
        gradeSeguradoras->setItem(r, 3, Celula(s.Apolice));
        gradeSeguradoras->setItem(r, 4, Celula(s.Averbacao));
    }
    m_lendo = false;
}

// Reads the plate from the list and not from m_cab, so the label matches a choice that has not
// been saved yet. It only displays; the trailers are not part of what Coletar gathers.
void TfrmCadCTe::LerReboques() {
    const QStringList r = ReboquesDoCavalo(d.Conexao, cbPlaca->currentData().toString());
    lbReboques->setText(QStringLiteral("Reboques: ") + (r.isEmpty() ? QStringLiteral("nenhum") : r.join(QStringLiteral(", "))));
}

// Sets the buttons and fields from the situation alone, through SituacaoDoEditor. It does not know
// about unsaved edits, which Alterado tracks by changing the buttons afterwards, so the order of
// the two calls decides the final state.
void TfrmCadCTe::AplicarSituacaoNaTela() {
    const TSituacaoEditorCTe s = SituacaoDoEditor(m_cab.Situacao);
    btGravar->setEnabled(s.Gravar);
    btImportar->setEnabled(s.Importar);
    btTransmitir->setEnabled(s.Transmitir && !m_transmitindo);
    btImprimir->setEnabled(s.Imprimir);
    painelCabecalho->setEnabled(s.Editavel);
    // The items grid stays enabled with editing turned off, so a closed CT-e can still be scrolled
    // and selected. The loop below starts at 1 for that reason and disables the other tabs whole.
    gradeItens->setEditTriggers(s.Editavel ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    for (int i = 1; i < abas->count(); ++i) abas->widget(i)->setEnabled(s.Editavel);
    lbSituacao->setText(TextoSituacaoCTe(m_cab.Situacao, false));
}

// The common reaction to an edit: saving opens if the situation allows it, and transmitting closes
// until Gravar has checked the data again. It is also called directly after item changes and after
// an import.
void TfrmCadCTe::Alterado() {
    if (m_lendo) return;
    // sender() is the widget whose signal is being handled. In a direct call, or for another kind
    // of widget, the cast or the comparison fails and the state labels stay as they are.
    if (QComboBox* cb = qobject_cast<QComboBox*>(sender()); cb == cbCidadeIni || cb == cbCidadeFim)
        (cb == cbCidadeIni ? lbUFIni : lbUFFim)->setText(cb->currentData(Qt::UserRole + 1).toString());
    btGravar->setEnabled(SituacaoDoEditor(m_cab.Situacao).Gravar);
    btTransmitir->setEnabled(false);
}

// Shows the ICMS for the CST, base and rate on screen. A blank or unreadable number counts as zero
// here without a message; Coletar is where an invalid value is reported.
void TfrmCadCTe::RecalcularIcms() {
    if (m_lendo) return;
    const Decimal base = LerValorDigitado(edBase->text()).value_or(Decimal());
    const Decimal aliquota = LerValorDigitado(edAliquota->text()).value_or(Decimal());
    edValorIcms->setText(Dinheiro(ValorIcmsCTe(cbCst->currentData().toString(), base, aliquota)));
}

// Fills h from the screen and returns false at the first invalid number, when h is only partly
// filled and must not be saved. m_cab is not changed, so a refusal leaves the loaded data intact.
bool TfrmCadCTe::Coletar(TCabecalhoCTe& h) {
    // Starting from the loaded record keeps the fields that have no input on screen, such as the
    // number, the company and the situation.
    h = m_cab;
    // A blank entry has an empty key, and toInt turns that into 0, the value that Ler shows as
    // blank again.
    h.Cfop = cbCfop->currentData().toString().toInt();
    h.Transportador = cbTransportador->currentData().toString().toInt();
    h.Data = edData->date();
    h.DataEntrega = edEntrega->date();
    h.Finalidade = cbTipo->currentIndex();
    h.Placa = cbPlaca->currentData().toString();
    h.Tomador = cbTomador->currentData().toString();
    h.Destinatario = cbDestinatario->currentData().toString().toInt();
    h.Remetente = cbRemetente->currentData().toString().toInt();
    h.CodMunIni = cbCidadeIni->currentData().toString().toInt();
    h.MunIni = h.CodMunIni ? cbCidadeIni->currentText() : QString();
    h.UFIni = cbCidadeIni->currentData(Qt::UserRole + 1).toString();
    h.CodMunFim = cbCidadeFim->currentData().toString().toInt();
    h.MunFim = h.CodMunFim ? cbCidadeFim->currentText() : QString();
    h.UFFim = cbCidadeFim->currentData(Qt::UserRole + 1).toString();
    h.DocumentoAvulso = ckAvulso->isChecked();
    h.ObsFisco = edObsFisco->toPlainText().trimmed();
    h.ObsContribuinte = edObsContribuinte->toPlainText().trimmed();
    h.ChaveReferenciada = edChaveReferenciada->text().trimmed();
    h.Metragem = cbMetragem->currentData().toString();
    h.Cst = cbCst->currentData().toString();
    // Pairs each text field with its destination in h, so a new amount needs only one more line
    // here. The ICMS is left out on purpose of the pairing: it keeps the value copied from m_cab.
    const std::pair<QLineEdit*, Decimal*> valores[] = {{edQtd, &h.Qtd},       {edValorCarga, &h.ValorCarga}, {edBase, &h.Base},
                                                       {edAliquota, &h.Aliquota}, {edValorServico, &h.ValorServico},
                                                       {edRecebido, &h.Recebido}, {edOutros, &h.OutrosTributos}};
    for (const auto& [campo, valor] : valores) {
        const QString t = campo->text().trimmed();
        // An empty field is accepted as zero, while text that cannot be read as a number leaves v
        // empty and stops the save.
        const std::optional<Decimal> v = t.isEmpty() ? std::optional<Decimal>(Decimal()) : LerValorDigitado(t);
        if (!v) {
            // The amounts are on the last tab, which has to be in front before the field can take
            // the focus.
            abas->setCurrentIndex(abas->count() - 1);
            campo->setFocus();
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Valor inválido: %1").arg(t));
            return false;
        }
        *valor = *v;
    }
    return true;
}

// Runs one database or printing step and turns a standard exception into a log entry, a warning
// and false. Callers that ignore the result reload from the database afterwards, so the screen is
// right in both cases.
bool TfrmCadCTe::Executar(const QString& acao, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        LogErro(kCTe, acao, MensagemDaExcecao(e));
        Avisar(QStringLiteral("Atenção"), MensagemDaExcecao(e));
        return false;
    }
}

// Writes the header only in situation 'A'. In another situation it returns true without writing,
// so callers can go on; false means an invalid value or a failed write, already shown to the user.
bool TfrmCadCTe::GravarCabecalho() {
    if (m_cab.Situacao != QLatin1String("A")) return true;
    TCabecalhoCTe h;
    if (!Coletar(h)) return false;
    if (!Executar(QStringLiteral("gravar CT-e %1").arg(m_cab.Numero), [&] { GravarCabecalhoCTe(d.Conexao, h); })) return false;
    // The record is read back so that m_cab holds what was stored, including an ICMS that may
    // differ from the one on screen. Only that field is refreshed; the others already show what
    // was just saved.
    m_cab = LerCabecalhoCTe(d.Conexao, m_codigo);
    m_lendo = true;
    edValorIcms->setText(Dinheiro(m_cab.ValorIcms));
    m_lendo = false;
    return true;
}

// Saving and being ready to transmit are separate results. When FaltaParaTransmitir reports
// something, the header is already stored, yet the method returns false and leaves the buttons as
// they were, so an edited CT-e stays closed to F3 until it is complete.
bool TfrmCadCTe::Gravar() {
    if (!GravarCabecalho()) return false;
    const QString falta = FaltaParaTransmitir(d.Conexao, m_codigo);
    if (!falta.isEmpty()) {
        Avisar(falta.contains(QLatin1String("itens")) ? QStringLiteral("Atenção") : QStringLiteral("Falta preencher"), falta);
        return false;
    }
    btGravar->setEnabled(false);
    btTransmitir->setEnabled(SituacaoDoEditor(m_cab.Situacao).Transmitir);
    return true;
}

// Sends the CT-e and reloads it whatever the outcome. The flag and the disabled button both stop a
// second start, which could arrive while the send is showing dialogs that process events.
void TfrmCadCTe::Transmitir() {
    if (m_transmitindo || !btTransmitir->isEnabled()) return;
    if (m_cab.Situacao == QLatin1String("A") && !GravarCabecalho()) return;
    m_transmitindo = true;
    btTransmitir->setEnabled(false);
    try {
        // Declared before the transmission object, which receives a reference to it, so that it is
        // destroyed after that object.
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        TTransmissaoCTe t(d.Conexao, *comp, m_codigo);
        t.Transmitir();
    } catch (const std::exception& e) {
        LogErro(kCTe, QStringLiteral("transmitir CT-e %1").arg(m_cab.Numero), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("CT-e"), MensagemDaExcecao(e));
    }
    // Cleared before Ler, because AplicarSituacaoNaTela keeps the button closed while the flag is
    // set. The reload also follows a failure, since an attempt may have changed the stored
    // situation before it failed.
    m_transmitindo = false;
    Ler();
}

// Writes the DACTE as a PDF from the stored CT-e, not from the fields on screen. The button is
// closed meanwhile, and since Executar swallows standard exceptions, the last line reopens it
// after a failure as well.
void TfrmCadCTe::Imprimir() {
    if (!SituacaoDoEditor(m_cab.Situacao).Imprimir) return;
    btImprimir->setEnabled(false);
    Executar(QStringLiteral("imprimir o DACTE"), [this] {
        const QString pdf = GravarDACTeDoCTe(d.Conexao, m_cab.Empresa, m_codigo);
        Informar(QStringLiteral("DACTE"), QStringLiteral("O DACTE do CT-e %1 foi gravado.").arg(m_cab.Numero), {pdf});
    });
    AplicarSituacaoNaTela();
}

// Requires a CFOP, then saves the header before opening the import window. The window works on the
// stored CT-e and Ler rewrites the screen afterwards, so edits not saved at this point would be
// lost.
void TfrmCadCTe::Importar() {
    if (!btImportar->isEnabled()) return;
    if (cbCfop->currentData().toString().isEmpty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe a Natureza de operação, antes de importar"));
        cbCfop->setFocus();
        return;
    }
    if (!GravarCabecalho()) return;
    try {
        TfrmImportarCTe janela(d, m_codigo, this);
        janela.exec();
    } catch (const std::exception& e) {
        LogErro(kCTe, QStringLiteral("abrir a importacao (F5)"), MensagemDaExcecao(e));
        // Logged here for the context and passed on, so the reload below is skipped and the caller
        // deals with the error.
        throw;
    }
    // Lists first, then Ler: a key that entered the lists only during the import can then be
    // selected. This also runs when the window is cancelled, and the final Alterado asks for a new
    // save before F3.
    CarregarListas();
    Ler();
    Alterado();
}

// Stores an empty item at once, and the user then fills it cell by cell through GravarItem. An
// invalid amount in the header stops the insertion, because GravarCabecalho runs first. The last
// row is selected after the reload.
void TfrmCadCTe::IncluirItem() {
    if (!SituacaoDoEditor(m_cab.Situacao).Editavel || !GravarCabecalho()) return;
    Executar(QStringLiteral("incluir item no CT-e"), [this] { IncluirItemCTe(d.Conexao, m_codigo, TItemEditorCTe{}); });
    LerItens();
    Alterado();
    gradeItens->setCurrentCell(gradeItens->rowCount() - 1, 0);
}

// Saves the whole row after a change to any one cell. Invalid input is reported and not written,
// and the reload then brings the stored values back in its place.
void TfrmCadCTe::GravarItem(int linha) {
    TItemEditorCTe i;
    const auto texto = [&](int coluna) { return gradeItens->item(linha, coluna) ? gradeItens->item(linha, coluna)->text().trimmed() : QString(); };
    i.Codigo = gradeItens->item(linha, 0) ? gradeItens->item(linha, 0)->data(Qt::UserRole).toInt() : 0;
    bool ok = true;
    // Blank is accepted as 0 without touching ok. A text such as 12a makes toInt set ok to false,
    // which leads to the warning below.
    i.Numero = texto(0).isEmpty() ? 0 : texto(0).toInt(&ok);
    i.Descricao = texto(1);
    i.Chave = texto(2);
    const std::optional<Decimal> preco = LerValorDigitado(texto(3).isEmpty() ? QStringLiteral("0") : texto(3));
    const std::optional<Decimal> qtd = LerValorDigitado(texto(4).isEmpty() ? QStringLiteral("0") : texto(4));
    if (!ok || !preco || !qtd) Avisar(QStringLiteral("Atenção"), QStringLiteral("Número, preço e quantidade do item são números."));
    else {
        i.Preco = *preco;
        i.Qtd = *qtd;
        Executar(QStringLiteral("alterar item do CT-e"), [&] { AlterarItemCTe(d.Conexao, m_codigo, i); });
    }
    LerItens();
    Alterado();
}

// currentRow is -1 when no row is selected, and then nothing is asked. The item code is read
// before the deletion, since the reload replaces the cells.
void TfrmCadCTe::ExcluirItemAtual() {
    const int linha = gradeItens->currentRow();
    if (linha < 0 || !SituacaoDoEditor(m_cab.Situacao).Editavel) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem certeza que Excluir Item?"))) return;
    const int codigo = gradeItens->item(linha, 0)->data(Qt::UserRole).toInt();
    Executar(QStringLiteral("excluir item do CT-e"), [&] { ExcluirItemCTe(d.Conexao, m_codigo, codigo); });
    LerItens();
    Alterado();
}

// Adds an empty insurer in the same way as IncluirItem, to be filled in the grid. It does not call
// Alterado, so the buttons keep their state.
void TfrmCadCTe::IncluirSeguradora() {
    if (!SituacaoDoEditor(m_cab.Situacao).Editavel || !GravarCabecalho()) return;
    Executar(QStringLiteral("incluir seguradora no CT-e"), [this] { IncluirSeguradoraCTe(d.Conexao, m_codigo, TSeguradoraCTe{}); });
    LerSeguradoras();
}

void TfrmCadCTe::GravarSeguradora(int linha) {
    // The test is needed here as well as in the grid's handler, because the list widget in column
    // 0 calls this method directly.
    if (m_lendo) return;
    TSeguradoraCTe s;
    const auto texto = [&](int coluna) {
        return gradeSeguradoras->item(linha, coluna) ? gradeSeguradoras->item(linha, coluna)->text().trimmed() : QString();
    };
    // The responsible party comes from the widget and is stored as its visible text, which
    // LerSeguradoras uses to select it again. Rewording an entry would break the match with saved
    // rows.
    if (auto* cb = qobject_cast<QComboBox*>(gradeSeguradoras->cellWidget(linha, 0))) s.Responsavel = cb->currentText();
    s.Codigo = gradeSeguradoras->item(linha, 1) ? gradeSeguradoras->item(linha, 1)->data(Qt::UserRole).toInt() : 0;
    s.Nome = texto(1);
    s.Apolice = texto(3);
    s.Averbacao = texto(4);
    const std::optional<Decimal> v = LerValorDigitado(texto(2).isEmpty() ? QStringLiteral("0") : texto(2));
    if (!v) Avisar(QStringLiteral("Atenção"), QStringLiteral("O valor segurado é um número."));
    else {
        s.Valor = *v;
        Executar(QStringLiteral("alterar seguradora do CT-e"), [&] { AlterarSeguradoraCTe(d.Conexao, m_codigo, s); });
    }
    LerSeguradoras();
}

void TfrmCadCTe::Sair() {
    if (Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja sair da emissão do CT-e?"))) reject();
}

// Gives both grids their keys: Insert adds a row, Down on the last row does too, and Delete
// removes after confirmation. Returning true keeps the key from the table; what is not handled
// goes on to the dialog.
bool TfrmCadCTe::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == gradeItens || o == gradeSeguradoras)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool itens = o == gradeItens;
        // In an empty grid the current row is -1 and the row count minus one is also -1, so Down
        // adds the first row there too.
        if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Down && static_cast<QTableWidget*>(o)->currentRow() ==
                                                                            static_cast<QTableWidget*>(o)->rowCount() - 1)) {
            itens ? IncluirItem() : IncluirSeguradora();
            return true;
        }
        if (k->key() == Qt::Key_Delete && itens) {
            ExcluirItemAtual();
            return true;
        }
        // The confirmation is part of the condition, so a refusal, or no selected row, lets the
        // key continue to the base class.
        if (k->key() == Qt::Key_Delete && !itens && gradeSeguradoras->currentRow() >= 0 &&
            Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem certeza que Excluir Seguradora?"))) {
            const int codigo = gradeSeguradoras->item(gradeSeguradoras->currentRow(), 1)->data(Qt::UserRole).toInt();
            Executar(QStringLiteral("excluir seguradora do CT-e"), [&] { ExcluirSeguradoraCTe(d.Conexao, m_codigo, codigo); });
            LerSeguradoras();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Routes the function keys to the buttons. A key whose button is disabled or hidden is consumed
// with no effect, so F6 does nothing for a user who cannot see the recipients button.
void TfrmCadCTe::keyPressEvent(QKeyEvent* e) {
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btGravar},       {Qt::Key_F3, btTransmitir},    {Qt::Key_F4, btImprimir},
                                                {Qt::Key_F5, btImportar},     {Qt::Key_F6, btDestinatario}, {Qt::Key_F7, btTransportador},
                                                {Qt::Key_F8, btVeiculos},     {Qt::Key_F9, btRemetente}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled() && botao->isVisible()) botao->Click();
            return;
        }
    // F12 closes at once; the button asks first.
    if (e->key() == Qt::Key_F12) {
        reject();
        return;
    }
    // Handled here because QDialog would close on Escape without asking.
    if (e->key() == Qt::Key_Escape) {
        Sair();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TfrmImportarCTe::TfrmImportarCTe(TDados& dados, int codigoCTe, QWidget* dono) : QDialog(dono), d(dados), m_codigoCTe(codigoCTe) {
    setObjectName(QStringLiteral("frmImportarCTe"));
    setWindowTitle(QStringLiteral("Importar para o CT-e"));
    setFont(FonteDoTexto(11));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Importar para o CT-e"), QStringLiteral("Uma NF-e pelo número ou pelo XML.")));
    auto* area = new QWidget(this);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(16, 8, 16, 8);
    ckXml = new QCheckBox(QStringLiteral("Ler XML"), area);
    ckXml->setObjectName(QStringLiteral("ckXml"));
    g->addWidget(ckXml, 0, 0, 1, 3);
    lbPrimeiro = new QLabel(QStringLiteral("Empresa"), area);
    g->addWidget(lbPrimeiro, 1, 0);
    cbEmpresa = new QComboBox(area);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    // Without a blank entry, so a company is chosen from the start when the list has any; the next
    // line prefers the current one.
    Encher(cbEmpresa, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Empresas, d.idEmpresa), false);
    Escolher(cbEmpresa, QString::number(d.idEmpresa));
    g->addWidget(cbEmpresa, 1, 1, 1, 2);
    edCaminho = new QLineEdit(area);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    g->addWidget(edCaminho, 2, 1);
    // Kept as a replaceable function so that the choice of file is separate from the check in
    // Procurar.
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("XML da NF-e"), QString(), QStringLiteral("XML (*.xml)"));
    };
    btProcurar = CriarBotaoDaFuncao(area, QStringLiteral("Procurar"), QStringLiteral("Escolhe o XML da NF-e"), [this] { Procurar(); },
                                    fnConsultar);
    g->addWidget(btProcurar, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Número"), area), 3, 0);
    edNumero = new QLineEdit(area);
    edNumero->setObjectName(QStringLiteral("edNumero"));
    edNumero->setMaxLength(9);
    g->addWidget(edNumero, 3, 1);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btImportar = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Importar"), QStringLiteral("Importa a NF-e"), [this] {
        // The window closes only after a successful import; on false it stays open with what was
        // typed, for another try.
        if (Importar()) accept();
    }, fnProcessar);
    btSair = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    connect(ckXml, &QCheckBox::toggled, this, [this] { AplicarModo(); });
    // toggled fires only on a change, so the initial mode has to be applied by hand.
    AplicarModo();
    resize(620, 260);
}

// A chosen file that cannot be read (gone, a folder, no permission) is
// refused at once, before the import, and the path is left as it was.
void TfrmImportarCTe::Procurar() {
    // A missing chooser counts as a cancelled choice: both give an empty path, and the current one
    // is kept.
    const QString arquivo = EscolherArquivo ? EscolherArquivo() : QString();
    if (arquivo.isEmpty()) return;
    const QFileInfo info(arquivo);
    if (!info.isFile() || !info.isReadable()) {
        LogAviso(kCTe, QStringLiteral("XML da NF-e ilegivel"), arquivo);
        MostrarErro(QStringLiteral("Erro"), QStringLiteral("Erro ao carragar arquivo XML!"));
        return;
    }
    edCaminho->setText(arquivo);
}

// Switches the window between the two sources by showing only the fields that Importar will read.
// Hidden fields keep their content, so switching back and forth loses nothing.
void TfrmImportarCTe::AplicarModo() {
    const bool xml = ckXml->isChecked();
    lbPrimeiro->setText(xml ? QStringLiteral("Caminho") : QStringLiteral("Empresa"));
    cbEmpresa->setVisible(!xml);
    edNumero->setVisible(!xml);
    edCaminho->setVisible(xml);
    btProcurar->setVisible(xml);
}

// Imports straight into the stored CT-e and returns true when the window may close. Standard
// exceptions are logged, shown and turned into false, so they do not reach the editor's own
// handler.
bool TfrmImportarCTe::Importar() {
    try {
        if (ckXml->isChecked()) {
            // The XML route uses the current company, while the route by number uses the company
            // chosen in the list.
            ImportarNFePorXml(d.Conexao, m_codigoCTe, d.idEmpresa, d.idUsuario, edCaminho->text().trimmed());
        } else {
            if (edNumero->text().trimmed().isEmpty()) {
                Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Digite o número da Nota"));
                edNumero->setFocus();
                return false;
            }
            const TImportacaoNFe r = ImportarNFePorNumero(d.Conexao, m_codigoCTe, cbEmpresa->currentData().toString().toInt(),
                                                          d.idUsuario, edNumero->text());
            // An invoice that is already registered brings a warning only; the method still
            // returns true and the window closes.
            if (r.jaCadastrada) Avisar(QStringLiteral("Atenção"), QStringLiteral("Nota já foi cadastrada!"));
            edNumero->clear();
            edNumero->setFocus();
        }
        return true;
    } catch (const std::exception& e) {
        const QString msg = MensagemDaExcecao(e);
        LogAviso(kCTe, QStringLiteral("importar NF-e no CT-e"), msg);
        Avisar(msg.startsWith(QLatin1String("Nota não foi encontrada")) ? QStringLiteral("Nada encontrado") : QStringLiteral("Atenção"), msg);
        return false;
    }
}

// Escape closes this window without a question, unlike in the editor. F2 goes through the button,
// so both ways share the same handler and close rule.
void TfrmImportarCTe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        btImportar->Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
