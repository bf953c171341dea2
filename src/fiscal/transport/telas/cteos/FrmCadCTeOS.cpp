/*
 * Edits one CT-e OS in a modal dialog. The constructor reads the record, builds the controls and
 * lets Carregar fill them; Salvar goes the other way, gathers the controls into a copy of the
 * record and hands it to GravarCTeOS. A refusal names a field, which Focar turns into a control
 * and its page. The lists filled from the database carry the code as item data, while the two
 * fixed lists are stored by position.
 */
#include "fiscal/transport/telas/cteos/FrmCadCTeOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
QComboBox* Lista(QWidget* pai, const char* nome) {
    auto* cb = new QComboBox(pai);
    cb->setObjectName(QString::fromLatin1(nome));
    cb->setEditable(false);
    return cb;
}
// The blank first entry carries 0, so "nothing chosen" is an entry like the others. A code that is
// not in the list makes findData return -1, which qMax turns into 0, the blank entry. With comUF
// the text becomes "CITY - ST", the form Cidade takes apart again, so the two must change
// together.
void Preencher(QComboBox* cb, const std::vector<TOpcaoCTe>& opcoes, int atual, bool comUF) {
    cb->clear();
    cb->addItem(QString(), 0);
    for (const TOpcaoCTe& o : opcoes)
        cb->addItem(comUF ? QStringLiteral("%1 - %2").arg(o.Texto, o.UF) : o.Texto, o.Chave.toInt());
    cb->setCurrentIndex(qMax(0, cb->findData(atual)));
}
QLineEdit* Campo(QWidget* pai, const char* nome, int maximo) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(maximo);
    return e;
}
int Codigo(const QComboBox* cb) { return cb->currentData().toInt(); }
// "CIDADE - UF": the name and the state of the chosen city.
std::pair<QString, QString> Cidade(const QComboBox* cb) {
    if (Codigo(cb) <= 0) return {};
    const QString t = cb->currentText();
    // The search runs from the end because a city's name may hold the separator too. "SAO PAULO -
    // SP" finds it at 9: the name is the first 9 characters and the state starts at 12, past the
    // three of the separator.
    const qsizetype i = t.lastIndexOf(QStringLiteral(" - "));
    return i < 0 ? std::pair{t, QString()} : std::pair{t.left(i), t.mid(i + 3)};
}
}  // namespace

// The controls must exist before Carregar fills them. If LerCTeOS throws, the exception leaves the
// constructor and no editor is shown; the console opens the editor inside Executar, where the
// failure is logged and shown.
TfrmCadCTeOS::TfrmCadCTeOS(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), d(dados) {
    setObjectName(QStringLiteral("frmCadCTeOS"));
    setWindowTitle(QStringLiteral("Cadastro de CT-e OS"));
    setFont(FonteDoTexto(11));
    resize(980, 620);
    m_edicao = LerCTeOS(d.Conexao, codigo);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Cadastro de CT-e OS"),
                                    QStringLiteral("O tomador, o transportador, a viagem, os valores e o fretamento do CT-e OS.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 8);
    auto* topo = new QFormLayout;
    edNumero = new QSpinBox(area);
    edNumero->setObjectName(QStringLiteral("edNumero"));
    edNumero->setRange(1, 999999999);
    cbTomador = Lista(area, "cbTomador");
    cbTransportadora = Lista(area, "cbTransportadora");
    cbCfop = Lista(area, "cbCfop");
    // The national table's long descriptions must not widen the window past the screen.
    cbCfop->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbCfop->setMinimumContentsLength(24);
    cbOrigem = Lista(area, "cbOrigem");
    cbDestino = Lista(area, "cbDestino");
    edUFOrigem = Campo(area, "edUFOrigem", 2);
    edUFDestino = Campo(area, "edUFDestino", 2);
    // Read-only for the user, while setText still works. They only display the state: Salvar takes
    // it from the city's text, not from these boxes.
    for (QLineEdit* e : {edUFOrigem, edUFDestino}) e->setReadOnly(true);
    topo->addRow(QStringLiteral("Número CTe"), edNumero);
    topo->addRow(QStringLiteral("Tomador do Serviço"), cbTomador);
    topo->addRow(QStringLiteral("Transportadora"), cbTransportadora);
    topo->addRow(QStringLiteral("CFOP"), cbCfop);
    topo->addRow(QStringLiteral("Municípo de Origem"), cbOrigem);
    topo->addRow(QStringLiteral("UF Origem"), edUFOrigem);
    topo->addRow(QStringLiteral("Municípo de Destino"), cbDestino);
    topo->addRow(QStringLiteral("UF Destino"), edUFDestino);
    la->addLayout(topo);
    // Leaving a city puts its state beside it.
    connect(cbOrigem, &QComboBox::currentIndexChanged, this, [this] { edUFOrigem->setText(Cidade(cbOrigem).second); });
    connect(cbDestino, &QComboBox::currentIndexChanged, this, [this] { edUFDestino->setText(Cidade(cbDestino).second); });

    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abas"));
    // A click leaves the focus on the tabs, so the arrows walk them.
    abas->setFocusPolicy(Qt::StrongFocus);
    for (const char* a : {"Descrição do Serviço", "Totais", "Adicionais"}) abas->addTab(QString::fromUtf8(a));
    paginas = new QStackedWidget(area);
    // The tab's index goes straight to the stack, so the pages must be created in the order of the
    // tab titles. Both start at 0 without this signal: the bar selects its first tab and the stack
    // its first page.
    connect(abas, &QTabBar::currentChanged, paginas, &QStackedWidget::setCurrentIndex);
    auto pagina = [&]() {
        auto* p = new QWidget(paginas);
        paginas->addWidget(p);
        return new QFormLayout(p);
    };
    QFormLayout* servico = pagina();
    edDescricao = Campo(area, "edDescricao", 30);
    edQuantidade = Campo(area, "edQuantidade", 20);
    cbTipoServico = Lista(area, "cbTipoServico");
    // The entry's position is the value stored, here and in cbRespSeg, so reordering such a list
    // would change what saved records mean.
    cbTipoServico->addItems(TiposServicoCTeOS());
    servico->addRow(QStringLiteral("Descrição"), edDescricao);
    servico->addRow(QStringLiteral("Quantidade"), edQuantidade);
    servico->addRow(QStringLiteral("Tipo de Serviço"), cbTipoServico);
    QFormLayout* totais = pagina();
    edTotal = Campo(area, "edTotal", 20);
    edRecebido = Campo(area, "edRecebido", 20);
    edCofins = Campo(area, "edCofins", 20);
    edPis = Campo(area, "edPis", 20);
    edInss = Campo(area, "edInss", 20);
    edIr = Campo(area, "edIr", 20);
    edTributos = Campo(area, "edTributos", 20);
    edClss = Campo(area, "edClss", 20);
    totais->addRow(QStringLiteral("Total Serviço:"), edTotal);
    totais->addRow(QStringLiteral("Valor à Receber:"), edRecebido);
    totais->addRow(QStringLiteral("Valor Cofins:"), edCofins);
    totais->addRow(QStringLiteral("Valor Pis:"), edPis);
    totais->addRow(QStringLiteral("Valor INSS:"), edInss);
    totais->addRow(QStringLiteral("Valor IR:"), edIr);
    totais->addRow(QStringLiteral("Totais de Tributo:"), edTributos);
    totais->addRow(QStringLiteral("Valor CLSS"), edClss);
    QFormLayout* adicionais = pagina();
    cbRespSeg = Lista(area, "cbRespSeg");
    cbRespSeg->addItems(ResponsaveisSeguroCTeOS());
    edApolice = Campo(area, "edApolice", 20);
    edSeguradora = Campo(area, "edSeguradora", 30);
    edTAF = Campo(area, "edTAF", 12);
    edRegistro = Campo(area, "edRegistro", 25);
    adicionais->addRow(QStringLiteral("Responsavel Seguro"), cbRespSeg);
    adicionais->addRow(QStringLiteral("Nº Apólice"), edApolice);
    adicionais->addRow(QStringLiteral("Seguradora"), edSeguradora);
    adicionais->addRow(QStringLiteral("TAF"), edTAF);
    adicionais->addRow(QStringLiteral("Nº Registro Estadual"), edRegistro);
    la->addWidget(abas);
    la->addWidget(paginas, 1);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    // The dialog closes only on a successful save; after a refusal or a failure it stays open with
    // what was typed.
    btSalvar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Salvar"), QStringLiteral("Grava o CT-e OS"), [this] {
        if (Salvar()) accept();
    }, fnGravar);
    btSair = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Sai sem gravar"), [this] { reject(); }, fnSair);
    btSalvar->setObjectName(QStringLiteral("btSalvar"));
    btSair->setObjectName(QStringLiteral("btSair"));
    caixa->addWidget(rodape);
    Carregar();
    InstalarFocoSublinhado(this);
    edNumero->setFocus();
}

// The lists share one try: a failing query is logged and ends the filling, and the plain fields
// below are still loaded from the record.
void TfrmCadCTeOS::Carregar() {
    const TCTeOSEdicao& e = m_edicao;
    try {
        Preencher(cbTomador, TomadoresCTeOS(d.Conexao), e.Tomador, false);
        Preencher(cbTransportadora, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Transportadoras, e.Empresa), e.Transportador, false);
        Preencher(cbCfop, OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Cfops, e.Empresa), e.Cfop, false);
        const auto cidades = OpcoesDoEditorCTe(d.Conexao, TListaEditorCTe::Cidades, e.Empresa);
        Preencher(cbOrigem, cidades, e.CodMunIni, true);
        Preencher(cbDestino, cidades, e.CodMunFim, true);
    } catch (const std::exception& x) {
        LogErro(QStringLiteral("CTe"), QStringLiteral("listas do CT-e OS"), MensagemDaExcecao(x));
    }
    edNumero->setValue(qMax(1, e.Numero));
    // Filling the city lists has already run their signals and may have written a state here. The
    // recorded one is written afterwards, so it stays until another city is chosen.
    edUFOrigem->setText(e.UFIni);
    edUFDestino->setText(e.UFFim);
    edDescricao->setText(e.DescricaoServico);
    edQuantidade->setText(e.Quantidade);
    // A stored type outside the range goes to its nearer end: 9 selects entry 7, -1 selects entry
    // 0. The insurance list below does the same from 0 to 5.
    cbTipoServico->setCurrentIndex(qBound(0, e.TipoServico, 7));
    edTotal->setText(e.Total);
    edRecebido->setText(e.Recebido);
    edCofins->setText(e.Cofins);
    edPis->setText(e.Pis);
    edInss->setText(e.Inss);
    edIr->setText(e.Ir);
    edTributos->setText(e.TotalTributos);
    edClss->setText(e.Clss);
    cbRespSeg->setCurrentIndex(qBound(0, e.RespSeg, 5));
    edApolice->setText(e.Apolice);
    edSeguradora->setText(e.Seguradora);
    edTAF->setText(e.TAF);
    edRegistro->setText(e.RegistroEstadual);
}

bool TfrmCadCTeOS::Salvar() {
    // Starts from the record as read, so what the screen does not show, such as Empresa and Serie,
    // goes back unchanged. m_edicao itself is not touched, and a refused save can be tried again
    // from the same base.
    TCTeOSEdicao e = m_edicao;
    e.Numero = edNumero->value();
    e.Tomador = Codigo(cbTomador);
    e.Transportador = Codigo(cbTransportadora);
    e.Cfop = Codigo(cbCfop);
    e.CodMunIni = Codigo(cbOrigem);
    // Name and state are cut from the text of the chosen entry while the code comes from its data,
    // so the three describe the same city. The blank entry gives code 0 and two empty texts.
    std::tie(e.MunIni, e.UFIni) = Cidade(cbOrigem);
    e.CodMunFim = Codigo(cbDestino);
    std::tie(e.MunFim, e.UFFim) = Cidade(cbDestino);
    e.DescricaoServico = edDescricao->text();
    e.Quantidade = edQuantidade->text();
    e.TipoServico = cbTipoServico->currentIndex();
    e.Total = edTotal->text();
    e.Recebido = edRecebido->text();
    e.Cofins = edCofins->text();
    e.Pis = edPis->text();
    e.Inss = edInss->text();
    e.Ir = edIr->text();
    e.TotalTributos = edTributos->text();
    e.Clss = edClss->text();
    e.RespSeg = cbRespSeg->currentIndex();
    e.Apolice = edApolice->text();
    e.Seguradora = edSeguradora->text();
    e.TAF = edTAF->text();
    e.RegistroEstadual = edRegistro->text();
    TRecusaCTeOS r;
    try {
        // There are two ways to fail: an exception is logged and shown as an error, while a
        // refusal is an answer of GravarCTeOS with title, message and field. Both return false.
        r = GravarCTeOS(d.Conexao, e);
    } catch (const std::exception& x) {
        LogErro(QStringLiteral("CTe"), QStringLiteral("gravar CT-e OS"), MensagemDaExcecao(x));
        MostrarErro(QStringLiteral("CT-e OS"), MensagemDaExcecao(x));
        return false;
    }
    if (r.Aceito()) return true;
    Avisar(r.Titulo, r.Mensagem);
    Focar(r.Campo);
    return false;
}

// Names are compared exactly, case included, and one that is not in the table moves nothing. The
// tab is changed before the focus because a control on a hidden page cannot show it. The fields
// above the tabs belong to no page, so for them the current tab stays.
void TfrmCadCTeOS::Focar(const QString& campo) {
    const std::pair<const char*, QWidget*> campos[] = {
        {"NUMERO", edNumero},         {"FKTOMADOR", cbTomador},     {"FKTRANSPORTADOR", cbTransportadora},
        {"CFOP", cbCfop},             {"CODMUNINI", cbOrigem},      {"CODMUNFIM", cbDestino},
        {"DESCRICAOSERVICO", edDescricao}, {"QTD", edQuantidade},   {"TIPOSERVICO", cbTipoServico},
        {"TOTAL", edTotal},           {"RECEBIDO", edRecebido},     {"VCOFINS", edCofins},
        {"VPIS", edPis},              {"VINSS", edInss},            {"VIR", edIr},
        {"VTOTTIRB", edTributos},     {"VCLSS", edClss},            {"RESPSEG", cbRespSeg},
        {"NAPOLICE", edApolice},      {"XSEG", edSeguradora},       {"TAF", edTAF},
        {"NROREGESTADUAL", edRegistro}};
    for (const auto& [nome, w] : campos)
        if (campo == QLatin1String(nome)) {
            // The page that holds the field is shown first.
            for (int i = 0; i < paginas->count(); ++i)
                if (paginas->widget(i)->isAncestorOf(w)) abas->setCurrentIndex(i);
            w->setFocus();
        }
}

void TfrmCadCTeOS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        btSalvar->Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter moves on, as Tab.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter ends here: handed on to QDialog, it would press the dialog's default button, if
        // there is one.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
