/*
 * Shows the customers' ledger as a filtered list with totals, and edits one entry at a time in a
 * modal dialog that serves both debits and receipts. The screen keeps its search in m_filtro;
 * Filtrar copies the fields into it and redraws grid, cards and footer, and the other actions that
 * change the search or the data end by calling it, directly or through Atualizar. Novo and Alterar
 * open the dialog through the AbrirLancamento hook and re-read the list afterwards whether or not
 * anything was saved. The dialog loads m_lancamento when built, and its Gravar copies the fields
 * back and closes only when the save was neither refused nor failed.
 */
#include "registers/telas/FrmFichaCliente.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/LancamentoManual.h"
#include "registers/ListaReceber.h"
#include "registers/LivroCaixa.h"
#include "registers/Moeda.h"
#include "registers/ServicosCadastros.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QComboBox>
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
const QString kEvento = QStringLiteral("ficha de clientes");
// The position is the meaning: it is the index of the card button, the value of m_filtro.Tipo and
// the index into the counts of TTotaisFicha. Reordering one without the others would put the wrong
// name on a filter.
const QStringList kCartoes{QStringLiteral("TODOS"), QStringLiteral("ENTRADAS"), QString::fromUtf8("SAÍDAS")};
// Same order as the fields passed to Definir. The position is also m_filtro.Coluna, and the size
// of this list is the upper limit EscolherColuna accepts.
const QStringList kTitulos{QString::fromUtf8("Código"), QString::fromUtf8("Emissão"), QStringLiteral("Cliente"),
                           QString::fromUtf8("Histórico"), QStringLiteral("Entrada"), QString::fromUtf8("Saída")};
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);

}  // namespace

// ---------------------------------------------------------------- dialogs

TfrmCadFichaCliente::TfrmCadFichaCliente(TDados& dados, int codigo, bool recebimento, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_recebimento(recebimento) {
    setObjectName(recebimento ? QStringLiteral("frmCadFichaClieR") : QStringLiteral("frmCadFichaCliente"));
    setWindowTitle(recebimento ? QStringLiteral("Receber Ficha de Cliente") : QString::fromUtf8("Lançamento na Ficha do Cliente"));
    setModal(true);
    setFont(FonteDoTexto(12));
    // A code above zero edits that stored entry; zero or less starts a new one.
    m_lancamento = codigo > 0 ? LerLancamentoFicha(dados, codigo) : NovoLancamentoFicha(dados);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    recebimento ? QString::fromUtf8("O recebimento do que o cliente deve na ficha.")
                                                : QString::fromUtf8("Inclui ou altera um lançamento da ficha: data, histórico e valor.")));
    auto* area = new QWidget(this);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(24, 14, 24, 8);
    g->setHorizontalSpacing(16);
    g->setVerticalSpacing(8);
    auto* lbCodigo = Nomeado(new QLabel(codigo > 0 ? QString::number(codigo) : QString::fromUtf8("—"), area), "lbCodigo");
    edEmissao = Nomeado(new QDateEdit(m_lancamento.Emissao, area), "edEmissao");
    PrepararData(edEmissao);
    // A receipt's date can be seen but not typed. Gravar still copies it back, so the date that
    // came with m_lancamento is kept.
    edEmissao->setReadOnly(recebimento);
    cbCliente = Nomeado(new QComboBox(area), "cbCliente");
    for (const auto& [c, nome] : PessoasParaEscolha(dados, QStringLiteral("CLI = 'S'"))) cbCliente->addItem(nome, c);
    EscolherCodigo(cbCliente, m_lancamento.Cliente);
    // Qt selects the first item added to an empty combo box. Clearing the selection when there is
    // no customer yet keeps a new entry from starting on the first name in the list.
    if (m_lancamento.Cliente == 0) cbCliente->setCurrentIndex(-1);
    edHistorico = Nomeado(new QLineEdit(m_lancamento.Historico, area), "edHistorico");
    // Qt also cuts text that is already in the field to this length.
    edHistorico->setMaxLength(50);
    edValor = Nomeado(new QLineEdit(area), "edValor");
    AceitarSoValor(edValor);
    // The one value field stands for Entrada in a receipt and Saida in a debit. Gravar writes back
    // to the same side, so the other amount stays as it was loaded.
    MostrarValor(edValor, recebimento ? m_lancamento.Entrada : m_lancamento.Saida);
    CampoNaGrade(g, 0, 0, recebimento ? QString::fromUtf8("Código:") : QString::fromUtf8("Código"), lbCodigo);
    CampoNaGrade(g, 0, 1, recebimento ? QString::fromUtf8("Emissão:") : QString::fromUtf8("Emissão"), edEmissao);
    CampoNaGrade(g, 1, 0, QStringLiteral("Cliente"), cbCliente, 2);
    CampoNaGrade(g, 2, 0, recebimento ? QString::fromUtf8("Histórico:") : QString::fromUtf8("Histórico"), edHistorico, 2);
    // These four controls exist just in the receipt dialog, which is why Gravar reads them under
    // m_recebimento and checks the pointers before giving them focus.
    if (recebimento) {
        cbPlano = Nomeado(new QComboBox(area), "cbPlano");
        // Plans are kept when their mark is C, whatever its case or surrounding spaces: " c "
        // passes, "D" does not.
        for (const TItemEscolha& p : PlanosParaLancamento(dados))
            if (p.Marca.trimmed().toUpper() == QLatin1String("C")) cbPlano->addItem(p.Nome, p.Codigo);
        EscolherCodigo(cbPlano, m_lancamento.Plano);
        cbConta = Nomeado(new QComboBox(area), "cbConta");
        for (const auto& [c, nome] : ContasParaLancamento(dados)) cbConta->addItem(nome, c);
        EscolherCodigo(cbConta, m_lancamento.Conta);
        // A blank box for code 0, as with the customer, so that the account is a choice and not
        // just the first in the list. The payment method below follows the same rule.
        if (m_lancamento.Conta == 0) cbConta->setCurrentIndex(-1);
        cbForma = Nomeado(new QComboBox(area), "cbForma");
        for (const TItemEscolha& f : FormasParaLancamento(dados)) cbForma->addItem(f.Nome, f.Codigo);
        EscolherCodigo(cbForma, m_lancamento.Forma);
        if (m_lancamento.Forma == 0) cbForma->setCurrentIndex(-1);
        edCheque = Nomeado(new QLineEdit(m_lancamento.Documento, area), "edCheque");
        edCheque->setMaxLength(10);
        CampoNaGrade(g, 3, 0, QStringLiteral("Tipo de Contas:"), cbPlano);
        CampoNaGrade(g, 3, 1, QStringLiteral("Conta de Destino:"), cbConta);
        CampoNaGrade(g, 4, 0, QStringLiteral("Forma de Pagamento:"), cbForma);
        CampoNaGrade(g, 4, 1, QStringLiteral("Valor Recebido:"), edValor);
        CampoNaGrade(g, 5, 0, QString::fromUtf8("Número Cheque:"), edCheque);
    } else {
        CampoNaGrade(g, 3, 0, QString::fromUtf8("Saída"), edValor);
    }
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela sem gravar"), [this] { reject(); }, fnSair);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Salvar"), QString::fromUtf8("Grava o lançamento"), [this] { Gravar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btGravar"));
    caixa->addWidget(barra);
    resize(720, recebimento ? 520 : 420);
}

// Copies the fields into m_lancamento and hands it to the save function for the dialog's mode.
// There are three ways out: an exception or a refusal leaves the dialog open with what was typed,
// and an empty TRecusa accepts it. Changing m_lancamento before the outcome is known does no harm,
// because the next attempt copies the fields again.
void TfrmCadFichaCliente::Gravar() {
    m_lancamento.Cliente = CodigoEscolhido(cbCliente);
    m_lancamento.Emissao = edEmissao->date();
    m_lancamento.Historico = edHistorico->text();
    TRecusa r;
    try {
        // Reading the amount is inside the try as well, so an exception from the conversion is
        // handled like one from the save.
        if (m_recebimento) {
            m_lancamento.Plano = CodigoEscolhido(cbPlano);
            m_lancamento.Conta = CodigoEscolhido(cbConta);
            m_lancamento.Forma = CodigoEscolhido(cbForma);
            m_lancamento.Documento = edCheque->text();
            m_lancamento.Entrada = ValorDoCampo(edValor);
            r = GravarRecebimentoFicha(m_dados, m_lancamento);
        } else {
            m_lancamento.Saida = ValorDoCampo(edValor);
            r = GravarDebitoFicha(m_dados, m_lancamento);
        }
    } catch (std::exception& e) {
        LogErro(kFinanceiro, kEvento, MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
        return;
    }
    // A refusal is an expected answer, not an error, so it is not logged here. Its Campo names the
    // field to correct; a name that is not in the chain below moves no focus.
    if (!r.Vazia()) {
        MostrarRecusa(r);
        if (r.Campo == QLatin1String("cliente")) cbCliente->setFocus();
        else if (r.Campo == QLatin1String("historico")) edHistorico->setFocus();
        else if (r.Campo == QLatin1String("valor")) edValor->setFocus();
        else if (r.Campo == QLatin1String("plano") && cbPlano) cbPlano->setFocus();
        else if (r.Campo == QLatin1String("conta") && cbConta) cbConta->setFocus();
        else if (r.Campo == QLatin1String("forma") && cbForma) cbForma->setFocus();
        return;
    }
    accept();
}

// Asks before dropping what was typed. It is the leaving action that keyPressEvent hands to
// TeclaDoFormulario.
void TfrmCadFichaCliente::Sair() {
    if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair da ficha de clientes?"))) reject();
}

void TfrmCadFichaCliente::keyPressEvent(QKeyEvent* e) {
    // Keys the helper does not handle go on to QDialog, whose own Escape handling would reject
    // without asking.
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- the screen

TfrmFichaCliente::TfrmFichaCliente(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmFichaCliente"));
    setWindowTitle(QStringLiteral("Ficha de Clientes"));
    setFont(FonteDoTexto(12));
    // The dialog sits behind a member function object, so the way an entry is opened can be
    // replaced from one place. The exec call blocks until the dialog closes and its result is
    // dropped, which is why the callers always refresh.
    AbrirLancamento = [this](int codigo, bool recebimento) {
        TfrmCadFichaCliente d(m_dados, codigo, recebimento, this);
        d.exec();
    };
    // Asked by Alterar and Excluir when the user is not a supervisor. If it is left unset, they
    // treat that as a refusal.
    Autorizar = [] { return TFrmSupervisor::Autorizar(QString()); };
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("frmFichaCliente"));
    m_filtro.Empresa = dados.idEmpresa;
    m_filtro.PorParte = OpcoesDaEmpresa(dados).PesquisaPorParte;
    const QDate hoje = Relogio::Agora().date();

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("O que cada cliente deve e o que já pagou. Os cartões contam e filtram; o "
                                                      "rodapé fecha o saldo.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 10, 16, 6);
    auto* cartoes = new QHBoxLayout;
    // In the order of kCartoes: all, entries, exits.
    const TEstiloBotao estilos[] = {ebSecundario, ebSucesso, ebPerigo};
    for (int i = 0; i < 3; ++i) {
        btCartao[i] = new TBotaoBS(area);
        btCartao[i]->setObjectName(QStringLiteral("btCartao%1").arg(i));
        btCartao[i]->setFixedSize(170, 44);
        btCartao[i]->SetEstilo(estilos[i]);
        // The index is captured by value, so each button keeps its own card number after the loop
        // ends.
        connect(btCartao[i], &TBotaoBS::clicked, this, [this, i] { EscolherCartao(i); });
        cartoes->addWidget(btCartao[i]);
    }
    cartoes->addStretch();
    la->addLayout(cartoes);
    auto* filtros = new QHBoxLayout;
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setMinimumWidth(160);
    edBusca->setMaximumWidth(420);
    // The period starts as the current month to date: on 17 March it runs from 1 to 17 March.
    edInicio = Nomeado(new QDateEdit(QDate(hoje.year(), hoje.month(), 1), area), "edInicio");
    edFim = Nomeado(new QDateEdit(hoje, area), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) PrepararData(d);
    filtros->addWidget(edBusca, 1);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("Período")));
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    auto* btFiltrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar"), QString::fromUtf8("Aplica o período digitado"),
                                         [this] { Filtrar(); }, fnConsultar);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btFiltrar->setFixedSize(90, 32);
    filtros->addWidget(btFiltrar);
    la->addLayout(filtros);
    m_modelo = new TModeloConsulta(this);
    // CODIGO has to stay first, since CodigoAtual and Atualizar read the entry's code from column
    // 0.
    m_modelo->Definir({QStringLiteral("CODIGO"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("RAZAO"), QStringLiteral("HISTORICO"),
                       QStringLiteral("ENTRADA"), QStringLiteral("SAIDA")},
                      {}, {});
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->horizontalHeader()->setStretchLastSection(false);
    PrepararGradeDeLista(grade, m_modelo, kTitulos, {80, 95, 0, 0, 110, 110});
    // Columns 4 and 5 are the two amounts, Entrada and Saída.
    for (int i : {4, 5}) grade->Coluna(i)->Formato = QStringLiteral(",0.00");
    grade->setColumnHidden(6, true);
    grade->setColumnHidden(7, true);
    // A click on a header does not just sort: it makes that column the one searched, with its own
    // input rules.
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmFichaCliente::EscolherColuna);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmFichaCliente::Alterar);
    la->addWidget(grade, 1);
    auto* totais = new QHBoxLayout;
    lbContagem = RotuloDeLista(area, QString(), "lbContagem");
    totais->addWidget(lbContagem);
    totais->addStretch();
    lbAnterior = ValorNoRodape(totais, area, QStringLiteral("Anterior"), "lbAnterior");
    lbEntrada = ValorNoRodape(totais, area, QStringLiteral("ENTRADA"), "lbEntrada");
    lbSaida = ValorNoRodape(totais, area, QString::fromUtf8("SAÍDA"), "lbSaida");
    lbSaldo = ValorNoRodape(totais, area, QStringLiteral("SALDO"), "lbSaldo");
    la->addLayout(totais);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    auto* btNovo = CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Novo"), QString::fromUtf8("Lança um débito na ficha do cliente"),
                                      [this] { Novo(false); }, fnNovo);
    auto* btAlterar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F3 · Alterar"), QString::fromUtf8("Altera o lançamento da linha"),
                                         [this] { Alterar(); }, fnEditar);
    auto* btExcluir = CriarBotaoDaFuncao(barra, QStringLiteral("Excluir"), QString::fromUtf8("Exclui o lançamento da linha"),
                                         [this] { Excluir(); }, fnExcluir);
    auto* btReceber = CriarBotaoDaFuncao(barra, QString::fromUtf8("F6 · Receber"),
                                         QString::fromUtf8("Lança um recebimento na ficha do cliente"), [this] { Novo(true); },
                                         fnProcessar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Imprimir"), QStringLiteral("Imprime a lista"), [this] { Imprimir(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Atualizar"), QString::fromUtf8("Lê a lista de novo"), [this] { Atualizar(); },
                       fnAtualizar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btReceber->setObjectName(QStringLiteral("btReceber"));
    // Hiding a button does not block its action, because the shortcut keys and the double click
    // call the same methods. Novo, Alterar and Excluir therefore test the rights again. Receiving
    // depends on Editar, not on Incluir.
    btNovo->setVisible(m_direitos.Incluir);
    btAlterar->setVisible(m_direitos.Editar);
    btReceber->setVisible(m_direitos.Editar);
    btExcluir->setVisible(m_direitos.Excluir);
    caixa->addWidget(barra);
    connect(edBusca, &QLineEdit::textChanged, this, [this] {
        // Typing filters at once, except while EscolherColuna is clearing the box.
        if (!m_filtrando) Filtrar();
    });
    m_filtro.Coluna = -1;
    // This also runs the first search, so it has to come after the grid, cards, dates and footer
    // labels exist, as Filtrar uses them all.
    EscolherColuna(0);
    LogPasso(kFinanceiro, kEvento, QStringLiteral("tela aberta"));
}

// Returns 0 when no row is current or the index lies beyond the loaded rows; Alterar and Excluir
// take that as nothing to do.
int TfrmFichaCliente::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

// The single place where the screen is refreshed. The list and the totals are two separate reads
// that share m_filtro, so the fields must be copied into it before either one runs.
void TfrmFichaCliente::Filtrar() {
    m_filtro.Busca = edBusca->text();
    m_filtro.Inicio = edInicio->date();
    m_filtro.Fim = edFim->date();
    TConsulta q(m_dados.Conexao);
    PrepararListaFicha(q, m_filtro);
    m_modelo->Carregar(q);
    // Puts the cursor on the first row so that the row actions have a target straight after a
    // search.
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 0));
    TTotaisFicha t;
    try {
        t = TotaisFicha(m_dados, m_filtro);
    } catch (const std::exception& e) {
        // A failure in the totals is logged without a message to the user. The grid keeps its
        // rows, and the cards and footer are drawn from the default values of t.
        LogErro(kFinanceiro, kEvento, MensagemDaExcecao(e));
    }
    for (int i = 0; i < 3; ++i) {
        // The Brazilian locale groups thousands with a point, so a count of 1234 on the second
        // card reads "ENTRADAS  1.234". The full tone marks the card in force.
        btCartao[i]->SetCaption(kCartoes[i] + QStringLiteral("  ") + kBr.toString(t.Contagem[i]));
        btCartao[i]->SetTom(i == m_filtro.Tipo ? tmCheio : tmSuave);
    }
    const int n = t.Contagem[m_filtro.Tipo];
    const QString nome = kCartoes[m_filtro.Tipo].toLower();
    lbContagem->setText(n == 1 ? QString::fromUtf8("1 lançamento em ") + nome
                               : kBr.toString(n) + QString::fromUtf8(" lançamentos em ") + nome);
    // The dashes tell a filter that has no previous balance from one whose previous balance is
    // zero.
    lbAnterior->setText(t.ComAnterior ? MoedaComMilhar(t.Anterior) : QStringLiteral("--"));
    lbEntrada->setText(MoedaComMilhar(t.Entradas));
    lbSaida->setText(MoedaComMilhar(t.Saidas));
    lbSaldo->setText(MoedaComMilhar(t.Saldo));
    // Red is for a balance below zero; zero itself is green.
    lbSaldo->setStyleSheet(t.Saldo < Decimal() ? QStringLiteral("color: #DC3545;") : QStringLiteral("color: #198754;"));
}

// Reloads and returns to the same entry, found by code because its row may have moved: entry 57 on
// row 4 can come back on row 6. If it was deleted or no longer fits the filter, the cursor stays
// on the first row, where Filtrar put it.
void TfrmFichaCliente::Atualizar() {
    const int codigo = CodigoAtual();
    Filtrar();
    for (int l = 0; l < m_modelo->rowCount(); ++l)
        if (m_modelo->Valor(l, 0).toInt() == codigo) grade->setCurrentIndex(m_modelo->index(l, 0));
}

void TfrmFichaCliente::EscolherCartao(int tipo) {
    // Tipo indexes kCartoes, btCartao and the counts without a check, so callers must pass 0, 1 or
    // 2.
    m_filtro.Tipo = tipo;
    LogPasso(kFinanceiro, kEvento, QStringLiteral("tipo ") + kCartoes[tipo]);
    Filtrar();
}

// Changes the searched column and with it what may be typed, the hint, the use of the dates and
// the focus. Anything outside 0 to 5 is ignored, leaving the current search as it is.
void TfrmFichaCliente::EscolherColuna(int coluna) {
    if (coluna < 0 || coluna >= kTitulos.size()) return;
    m_filtro.Coluna = coluna;
    // Clearing the box emits textChanged, which would run a search while the column is only half
    // set up. The flag holds that back, and the one call to Filtrar further down does the work.
    // The text has to go because it may not fit the new column's validator.
    m_filtrando = true;
    edBusca->clear();
    m_filtrando = false;
    // The validator is a child of edBusca and would otherwise live as long as it does, one more
    // for every change of column. Deleting a null pointer does nothing, and Qt's line edit stops
    // using a validator that has been deleted.
    delete edBusca->validator();
    static const QRegularExpression digitos(QStringLiteral("[0-9]*")), valor(QStringLiteral("[0-9,]*"));
    // Code and date columns take digits, the amounts take digits and a comma, and columns 2 and 3
    // get no validator and accept free text. For an amount, "1250,50" can be typed, while the
    // point in "1.250,50" is refused.
    if (coluna <= 1) edBusca->setValidator(new QRegularExpressionValidator(digitos, edBusca));
    else if (coluna >= 4) edBusca->setValidator(new QRegularExpressionValidator(valor, edBusca));
    DestacarColunaDaBusca(grade, coluna);
    edBusca->setPlaceholderText(coluna == 1 ? QString::fromUtf8("A busca por Emissão é pelo período ao lado")
                                            : QStringLiteral("Localizar por ") + kTitulos[coluna]);
    // The dates can be edited just when Emissão is the searched column, though Filtrar copies them
    // into the filter in every case.
    edInicio->setEnabled(coluna == 1);
    edFim->setEnabled(coluna == 1);
    Filtrar();
    if (coluna == 1) edInicio->setFocus();
    else edBusca->setFocus();
}

void TfrmFichaCliente::Novo(bool recebimento) {
    // The right depends on the kind of entry: Editar for a receipt, Incluir for a debit, matching
    // the visibility of the two buttons.
    if (recebimento ? !m_direitos.Editar : !m_direitos.Incluir) return;
    AbrirLancamento(0, recebimento);
    Atualizar();
}

// The checks run from cheap to intrusive: right, current row, the ledger's own rules, then
// authorisation. A supervisor is thus not called for an entry that could not be altered anyway.
void TfrmFichaCliente::Alterar() {
    if (!m_direitos.Editar) return;
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    // Read again by code instead of taken from the grid, so the rules judge the stored entry and
    // not the row as it was last loaded.
    const TLancamentoFicha l = LerLancamentoFicha(m_dados, codigo);
    const TRecusa r = PodeAlterarFicha(l, VendaDaFicha(m_dados, codigo));
    if (!r.Vazia()) return MostrarRecusa(r);
    // A supervisor goes straight through; anyone else needs Autorizar to be set and to return
    // true.
    if (!m_dados.eSupervisor && !(Autorizar && Autorizar())) return;
    // A payment, or a row with neither value, opens in the payment dialog.
    AbrirLancamento(codigo, l.Entrada > Decimal() || l.Saida <= Decimal());
    Atualizar();
}

// Follows the order of Alterar, with the question to the user last, once nothing else can stop the
// deletion.
void TfrmFichaCliente::Excluir() {
    if (!m_direitos.Excluir) return;
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TRecusa r = PodeExcluirFicha(VendaDaFicha(m_dados, codigo));
    if (!r.Vazia()) return MostrarRecusa(r);
    if (!m_dados.eSupervisor && !(Autorizar && Autorizar())) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja realmente excluir lançamento"))) return;
    try {
        ExcluirLancamentoFicha(m_dados, codigo);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    // Runs after a failed deletion too, so the grid shows what is really stored.
    Atualizar();
}

// Prints from m_filtro as Filtrar last left it, not from the fields. Dates that were typed but not
// yet applied do not reach the report.
void TfrmFichaCliente::Imprimir() {
    QString parametro;
    // Searching "silva" by Cliente gives " FILTRO:silva | ORDENADO: Cliente"; a blank search
    // leaves out the first part.
    if (!m_filtro.Busca.trimmed().isEmpty()) parametro = QStringLiteral(" FILTRO:") + m_filtro.Busca.trimmed();
    parametro += QStringLiteral(" | ORDENADO: ") + kTitulos[m_filtro.Coluna];
    TRelatorioHtml rel(QStringLiteral("Ficha de Clientes"), parametro);
    // Both balances are taken from the footer labels, so the report carries the figures on screen,
    // including "--" when there is no previous balance.
    rel.AddInfo(QStringLiteral("Saldo anterior: ") + lbAnterior->text());
    rel.AddInfo(QStringLiteral("Saldo: ") + lbSaldo->text());
    rel.AddColuna(QString::fromUtf8("Código"), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
    rel.AddColuna(QString::fromUtf8("Emissão"), QStringLiteral("DATA_EMISSAO"), TAlinRel::raCentro, QStringLiteral("data"), false);
    rel.AddColuna(QStringLiteral("Cliente"), QStringLiteral("RAZAO"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QString::fromUtf8("Histórico"), QStringLiteral("HISTORICO"), TAlinRel::raEsquerda, QString(), false);
    rel.AddColuna(QStringLiteral("Entrada R$"), QStringLiteral("ENTRADA"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    rel.AddColuna(QString::fromUtf8("Saída R$"), QStringLiteral("SAIDA"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    rel.RotuloAssinatura = QStringLiteral("Conferido por");
    TConsulta q(m_dados.Conexao);
    // The query is run anew with the same filter, so the rows can be newer than those in the grid
    // and the balances above.
    PrepararListaFicha(q, m_filtro);
    q.Abrir();
    rel.CarregarDataset(q);
    // With no rows the user is told so and no report is opened.
    if (rel.QtdLinhas() == 0)
        return void(Avisar(QStringLiteral("Nada para imprimir"), QString::fromUtf8("Nenhum lançamento no filtro da tela.")));
    rel.Abrir();
}

// Receives the keys that the focused child did not use. With the cursor in the search box, Delete
// edits the text there and does not reach Excluir.
void TfrmFichaCliente::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: return Novo(false);
    case Qt::Key_F3: return Alterar();
    case Qt::Key_F4: return Imprimir();
    case Qt::Key_F5: return Atualizar();
    case Qt::Key_F6: return Novo(true);
    case Qt::Key_F7: return edBusca->setFocus();
    case Qt::Key_F12:
        // While the dates are disabled the key does nothing, but it still counts as handled.
        if (edInicio->isEnabled()) edInicio->setFocus();
        return;
    case Qt::Key_Delete: return Excluir();
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    // Qt's line edit passes Enter on to its parent, so in the search box it moves to the next
    // field.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QWidget::keyPressEvent(e);
    }
}
