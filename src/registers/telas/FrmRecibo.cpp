/*
 * Lists receipts for a period and a chosen column, and edits one receipt in a modal dialog. In the
 * list, m_filtro holds the query state and Filtrar is the one place that runs it, refilling the
 * model and the total; the header clicks, the search box and the buttons all end there. Actions on
 * a receipt start from CodigoAtual, where 0 means no row. Novo and Alterar open the editor through
 * AbrirEditor and read the list again once it closes. The editor keeps its own TReciboEditado and
 * closes as accepted only after GravarRecibo raises no refusal.
 */
#include "registers/telas/FrmRecibo.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "registers/Moeda.h"
#include "registers/ServicosCadastros.h"
#include "registers/ValorPorExtenso.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");
// The order here is the column number used throughout: it must match kTitulos and the rows built
// in Filtrar. Alterar reads the status as column 5, and EscolherColuna treats 1 as the date and 3
// as the value.
const QStringList kCampos{QStringLiteral("CODIGO"),  QStringLiteral("DATA_EMISSAO"), QStringLiteral("NOMINAL"),
                          QStringLiteral("VALOR"),   QStringLiteral("EXTENSO"),      QStringLiteral("SITUACAO")};
const QStringList kTitulos{QString::fromUtf8("Código"), QStringLiteral("Data"), QStringLiteral("Nominal"), QStringLiteral("Valor"),
                           QStringLiteral("Extenso"), QString::fromUtf8("Situação")};

QDateEdit* Data(QWidget* pai, const QDate& d, const char* nome) {
    auto* e = Nomeado(new QDateEdit(d, pai), nome);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}
}  // namespace

// ---------------------------------------------------------------- editor

TfrmCadRecibo::TfrmCadRecibo(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadRecibo"));
    setWindowTitle(QStringLiteral("Cadastro de Recibo"));
    setModal(true);
    setFont(FonteDoTexto(12));
    // A code above zero is read from the database; otherwise the dialog starts from NovoRecibo.
    // The fields below are filled from m_recibo, so this has to come first.
    m_recibo = codigo > 0 ? LerRecibo(dados, codigo) : NovoRecibo();
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(), QString::fromUtf8("Os dados do recibo: quem paga, o valor e a que se refere.")));
    auto* area = new QWidget(this);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(24, 14, 24, 8);
    g->setHorizontalSpacing(16);
    auto celula = [g](int l, int c, const QString& legenda, QWidget* w, int colunas = 1) { CampoNaGrade(g, l, c, legenda, w, colunas); };
    lbCodigo = Nomeado(new QLabel(m_recibo.Codigo > 0 ? QString::number(m_recibo.Codigo) : QString::fromUtf8("—"), area), "lbCodigo");
    lbCodigo->setFont(FonteDoTexto(14, true));
    edEmissao = Data(area, m_recibo.Emissao, "edEmissao");
    edNominal = Nomeado(new QLineEdit(m_recibo.Nominal, area), "edNominal");
    edNominal->setMaxLength(200);
    edValor = Nomeado(new QLineEdit(area), "edValor");
    AceitarSoValor(edValor);
    MostrarValor(edValor, m_recibo.Valor);
    edExtenso = Nomeado(new QLineEdit(area), "edExtenso");
    edExtenso->setReadOnly(true);
    edReferente1 = Nomeado(new QLineEdit(m_recibo.Referente1, area), "edReferente1");
    edReferente2 = Nomeado(new QLineEdit(m_recibo.Referente2, area), "edReferente2");
    for (QLineEdit* e : {edReferente1, edReferente2}) e->setMaxLength(150);
    celula(0, 0, QString::fromUtf8("Código"), lbCodigo);
    celula(0, 1, QString::fromUtf8("Emissão"), edEmissao);
    celula(1, 0, QStringLiteral("Recebi de"), edNominal, 2);
    celula(2, 0, QStringLiteral("Valor"), edValor);
    celula(3, 0, QStringLiteral("Extenso"), edExtenso, 2);
    celula(4, 0, QStringLiteral("Referente a"), edReferente1, 2);
    // Second line of the same text, so it has no caption and sits under edReferente1 across both
    // columns.
    g->addWidget(edReferente2, 5, 0, 1, 2);
    g->setRowStretch(6, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha sem salvar"), [this] { Sair(); }, fnSair);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Salvar"), QStringLiteral("Salva o recibo e fecha"), [this] { Salvar(); }, fnGravar);
    caixa->addWidget(barra);
    // The words follow the value as it is typed.
    auto extenso = [this] { edExtenso->setText(ValorPorExtenso(ValorDoCampo(edValor)).toUpper()); };
    connect(edValor, &QLineEdit::textChanged, this, extenso);
    // The value was put in the field before the signal was connected, so the first wording has to
    // be produced by hand.
    extenso();
    resize(640, 520);
    edNominal->setFocus();
}

// Copies the fields into m_recibo and tries to write it. An exception or a refusal leaves the
// dialog open with what was typed, so the user can correct it and save again; only a clean write
// reaches accept.
void TfrmCadRecibo::Salvar() {
    m_recibo.Emissao = edEmissao->date();
    m_recibo.Nominal = edNominal->text();
    m_recibo.Valor = ValorDoCampo(edValor);
    m_recibo.Referente1 = edReferente1->text();
    m_recibo.Referente2 = edReferente2->text();
    TRecusa r;
    try {
        r = GravarRecibo(m_dados, m_recibo);
    } catch (std::exception& e) {
        LogErro(kFinanceiro, QStringLiteral("recibo"), MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
        return;
    }
    if (!r.Vazia()) {
        MostrarRecusa(r);
        (r.Campo == QLatin1String("NOMINAL") ? edNominal : edReferente1)->setFocus();
        return;
    }
    accept();
}

// Asks first on every exit, whether or not something was changed; answering no keeps the dialog
// open.
void TfrmCadRecibo::Sair() {
    if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair do cadastro de recibo?"))) reject();
}

void TfrmCadRecibo::keyPressEvent(QKeyEvent* e) {
    // The shared key handler gets the key first, with save and exit as its actions. Only what it
    // leaves goes to QDialog, whose own Esc would close without the question in Sair.
    if (!TeclaDoFormulario(this, e, [this] { Salvar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- list

TfrmRecibo::TfrmRecibo(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmRecibo"));
    setWindowTitle(QStringLiteral("Recibos"));
    setFont(FonteDoTexto(12));
    // exec blocks until the editor closes, which is why Novo and Alterar can reload the list on
    // the line after this call. A replacement has to block in the same way.
    AbrirEditor = [this](int codigo) {
        TfrmCadRecibo editor(m_dados, codigo, this);
        editor.exec();
    };
    Autorizar = [](const QString& motivo) { return TFrmSupervisor::Autorizar(motivo); };
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("frmRecibo"));
    const QDate hoje = Relogio::Agora().date();
    m_filtro.Empresa = dados.idEmpresa;
    // The period opens on the current month up to today: on 18 March it runs from 1 March to 18
    // March.
    m_filtro.Inicio = QDate(hoje.year(), hoje.month(), 1);
    m_filtro.Fim = hoje;
    // No column is chosen yet, so the EscolherColuna(0) at the end of the constructor counts as a
    // new choice and sorts ascending.
    m_filtro.Coluna = -1;

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(), QString::fromUtf8("Os recibos emitidos: localize, inclua, altere e imprima.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 10, 16, 6);
    auto* filtros = new QHBoxLayout;
    lbBusca = Nomeado(new QLabel(area), "lbBusca");
    lbBusca->setFont(FonteDoTexto(10, true));
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edInicio = Data(area, m_filtro.Inicio, "edInicio");
    edFim = Data(area, m_filtro.Fim, "edFim");
    auto* btFiltrar = CriarBotaoDaFuncao(area, QStringLiteral("F9 · Filtrar Período"), QString::fromUtf8("Aplica o período"),
                                         [this] { Filtrar(); }, fnConsultar);
    btFiltrar->setFixedSize(170, 32);
    filtros->addWidget(lbBusca);
    filtros->addWidget(edBusca, 1);
    filtros->addWidget(new QLabel(QString::fromUtf8("F12 · Período"), area));
    filtros->addWidget(edInicio);
    filtros->addWidget(new QLabel(QString::fromUtf8("até"), area));
    filtros->addWidget(edFim);
    filtros->addWidget(btFiltrar);
    la->addLayout(filtros);
    m_modelo = new TModeloConsulta(this);
    // Defines the columns with no rows, ahead of the grid setup and the column format that refer
    // to them.
    m_modelo->Definir(kCampos, {}, {});
    grade = Nomeado(new TGradeBS(area), "grade");
    PrepararGradeDeLista(grade, m_modelo, kTitulos, {80, 100, 260, 110, 0, 90});
    grade->Coluna(3)->Formato = QStringLiteral(",0.00");
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmRecibo::EscolherColuna);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmRecibo::Alterar);
    la->addWidget(grade, 1);
    auto* rodapeLista = new QHBoxLayout;
    rodapeLista->addStretch();
    rodapeLista->addWidget(new QLabel(QStringLiteral("TOTAL  |"), area));
    lbTotal = Nomeado(new QLabel(area), "lbTotal");
    lbTotal->setFont(FonteDoTexto(12, true));
    rodapeLista->addWidget(lbTotal);
    la->addLayout(rodapeLista);

    // The print panel, shown by F4.
    pnImpressao = new TPainelBS(area);
    pnImpressao->setObjectName(QStringLiteral("pnImpressao"));
    pnImpressao->SetCorFundo(clBranco);
    pnImpressao->SetRaio(8);
    auto* lp = new QHBoxLayout(pnImpressao);
    auto* tituloImpressao = new QLabel(QStringLiteral("Impressão | Recibo"), pnImpressao);
    tituloImpressao->setFont(FonteDoTexto(12, true));
    lp->addWidget(tituloImpressao);
    lp->addStretch();
    // Visualizar and Bobina take the row that is current when they are pressed, not the one that
    // was current when the panel appeared. Sair only hides the panel.
    for (auto [legenda, acao] : {std::pair<const char*, std::function<void()>>{"Visualizar", [this] { Visualizar(); }},
                                 {"Bobina", [this] { Bobina(); }},
                                 {"Sair", [this] { pnImpressao->hide(); }}}) {
        auto* b = CriarBotao(pnImpressao, QString::fromUtf8(legenda), QString(), acao, tmCheio, ebSecundario);
        b->setFixedSize(120, 34);
        lp->addWidget(b);
    }
    pnImpressao->hide();
    la->addWidget(pnImpressao);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btNovo = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Novo"), QStringLiteral("Emite um recibo"), [this] { Novo(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Alterar"), QStringLiteral("Altera o recibo da linha"),
                                   [this] { Alterar(); }, fnEditar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F6 · Imprimir"), QStringLiteral("Imprime o recibo da linha (F4)"),
                       [this] { MostrarImpressao(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Atualizar"), QStringLiteral("Lê a lista de novo"), [this] { Atualizar(); },
                       fnAtualizar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar->setObjectName(QStringLiteral("btAlterar"));
    // Hiding the buttons does not stop F2, F3 or a double click, so Novo and Alterar check the
    // same rights again.
    btNovo->setVisible(m_direitos.Incluir);
    btAlterar->setVisible(m_direitos.Editar);
    caixa->addWidget(barra);
    connect(edBusca, &QLineEdit::textChanged, this, [this] {
        // Each keystroke runs the query again; the flag silences the change made by EscolherColuna
        // when it empties the box.
        if (!m_limpando) Filtrar();
    });
    // Sets the title, the caption and the first listing, so the grid, the total and the search
    // field must all exist by now.
    EscolherColuna(0);
}

// Gives 0 when the grid has no current row or its index lies past the rows of the model. Callers
// take 0 as nothing chosen.
int TfrmRecibo::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

// Reads the search text and both dates from the fields, so a period typed but not yet applied also
// takes effect on the next keystroke in the search box. The total is added up from the same rows
// that are shown, and an empty list gives zero.
void TfrmRecibo::Filtrar() {
    m_filtro.Busca = edBusca->text();
    m_filtro.Inicio = edInicio->date();
    m_filtro.Fim = edFim->date();
    std::vector<QVariantList> linhas;
    Decimal total(0, 2);
    for (const TReciboListado& r : ListarRecibos(m_dados, m_filtro)) {
        linhas.push_back({r.Codigo, r.Emissao, r.Nominal, QVariant::fromValue(r.Valor), r.Extenso, r.Situacao});
        total = total + r.Valor;
    }
    m_modelo->Definir(kCampos, {}, std::move(linhas));
    // The first row becomes current after each query, which is why Atualizar has to look for the
    // earlier row again.
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 0));
    lbTotal->setText(MoedaComMilhar(total));
}

// Remembers the receipt by code, since its row number can change after an edit. If it is no longer
// listed, the first row chosen by Filtrar stays.
void TfrmRecibo::Atualizar() {
    const int codigo = CodigoAtual();
    Filtrar();
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 0).toInt() == codigo) grade->setCurrentIndex(m_modelo->index(l, 0));
}

void TfrmRecibo::EscolherColuna(int coluna) {
    // Only the first four columns can be searched; a click on Extenso or Situação changes nothing.
    if (coluna < 0 || coluna > 3) return;
    // The same column again flips the direction, and another one starts ascending. Three clicks on
    // Nominal give ascending, descending, ascending. It has to run before Coluna is overwritten on
    // the next line.
    m_filtro.Decrescente = coluna == m_filtro.Coluna && !m_filtro.Decrescente;
    m_filtro.Coluna = coluna;
    for (int i = 0; i < 4; ++i) grade->Coluna(i)->SetTitulo(i == coluna ? QStringLiteral(">>") + kTitulos[i] : kTitulos[i]);
    lbBusca->setText(QStringLiteral("Localizar <<") + kTitulos[coluna] + QStringLiteral(">>"));
    // Without the flag, clear would fire textChanged and run the query once here and again below.
    m_limpando = true;
    edBusca->clear();
    m_limpando = false;
    // The old validator goes before the new one is chosen, because Nominal sets none and would
    // otherwise keep accepting digits only. Code and date take digits, and the value also takes
    // the comma.
    delete edBusca->validator();
    const QString aceitos = coluna <= 1 ? QStringLiteral("[0-9]*") : coluna == 3 ? QStringLiteral("[0-9,]*") : QString();
    if (!aceitos.isEmpty()) edBusca->setValidator(new QRegularExpressionValidator(QRegularExpression(aceitos), edBusca));
    Filtrar();
    // A date is searched through the period, so the cursor goes to its start instead of the search
    // box.
    if (coluna == 1) edInicio->setFocus();
    else edBusca->setFocus();
}

void TfrmRecibo::Novo() {
    if (!m_direitos.Incluir || !btNovo->isEnabled()) return;
    // The disabled button also marks that an editor is open, so a second call returns at the check
    // above.
    btNovo->setEnabled(false);
    AbrirEditor(0);
    btNovo->setEnabled(true);
    Filtrar();
}

void TfrmRecibo::Alterar() {
    if (!m_direitos.Editar) return;
    const int codigo = CodigoAtual();
    if (codigo == 0) return;
    const QString situacao = m_modelo->Valor(grade->currentIndex().row(), 5).toString();
    // Three conditions must meet to stop here: the status asks for a supervisor, the user is not
    // one, and no authorisation is given. An empty Autorizar counts as a refusal.
    if (ReciboPedeSupervisor(situacao) && !m_dados.eSupervisor &&
        !(Autorizar && Autorizar(QString::fromUtf8("Alterar um recibo já fechado ou cancelado."))))
        return;
    AbrirEditor(codigo);
    Atualizar();
}

void TfrmRecibo::MostrarImpressao() {
    if (CodigoAtual() == 0) return;
    pnImpressao->show();
}

void TfrmRecibo::Visualizar() {
    const int codigo = CodigoAtual();
    if (codigo == 0) return;
    // Reads the receipt again by code, since the row lacks the Referente texts that the report
    // prints.
    const TReciboEditado r = LerRecibo(m_dados, codigo);
    const TOpcoesEmpresa empresa = OpcoesDaEmpresa(m_dados);
    // Pads the number to four digits: 7 becomes 0007, while 12345 is printed whole.
    TRelatorioHtml rel(QStringLiteral("Recibo Nº %1").arg(codigo, 4, 10, QLatin1Char('0')), empresa.Fantasia);
    rel.AddInfo(QStringLiteral("VALOR R$ ") + MoedaComMilhar(r.Valor));
    rel.AddInfo(QStringLiteral("Recebi de ") + r.Nominal);
    rel.AddInfo(QStringLiteral("A quantia de ") + ValorPorExtenso(r.Valor).toUpper());
    rel.AddInfo(QStringLiteral("Referente a ") + r.Referente1 + r.Referente2);
    rel.AddInfo(r.Emissao.toString(QStringLiteral("dd/MM/yyyy")));
    rel.RotuloAssinatura = QStringLiteral("Assinatura");
    rel.Abrir();
}

void TfrmRecibo::Bobina() {
    const int codigo = CodigoAtual();
    if (codigo == 0) return;
    try {
        // Read once, so the record and the printed lines carry the same date even if midnight
        // passes between the two calls.
        const QDate hoje = Relogio::Agora().date();
        // An empty result ends here, with nothing logged or printed.
        if (GravarReciboBobina(m_dados, codigo, hoje).isEmpty()) return;
        LogInfo(kFinanceiro, QStringLiteral("recibo"), QStringLiteral("bobina do recibo %1").arg(codigo));
        // Printing is an optional service: when none is set, the record has still been written and
        // logged.
        if (ServicosCadastros().ImprimirNaBobina) ServicosCadastros().ImprimirNaBobina(LinhasDoReciboBobina(m_dados, codigo, hoje));
    } catch (std::exception& e) {
        LogErro(kFinanceiro, QStringLiteral("recibo"), MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
    }
}

void TfrmRecibo::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F4: MostrarImpressao(); return;
    case Qt::Key_F5: Atualizar(); return;
    case Qt::Key_F9: Filtrar(); return;
    case Qt::Key_F12: edInicio->setFocus(); return;
    case Qt::Key_Escape:
        if (pnImpressao->isVisible()) pnImpressao->hide();
        // Esc is consumed even with the panel hidden, so it never closes this screen.
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Lets the user walk the list without leaving the search box. The clamp stops at both
        // ends: Up on row 0 gives -1, which becomes 0.
        if (edBusca->hasFocus() && m_modelo->rowCount() > 0) {
            const int atual = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
            const int linha = std::clamp(atual + (e->key() == Qt::Key_Down ? 1 : -1), 0, m_modelo->rowCount() - 1);
            grade->setCurrentIndex(m_modelo->index(linha, 0));
            return;
        }
        break;
    case Qt::Key_Return:
    // Enter moves to the next field, as Tab does.
    case Qt::Key_Enter: focusNextChild(); return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}
