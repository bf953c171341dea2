/*
 * Edits one cash-book entry in a modal dialog, from reading or creating the row to writing it
 * back. The constructor builds the fields and shows the plain values; the first showEvent fills
 * the three combos and selects the stored codes in them. The mark of the chosen plan then decides
 * which value sides are enabled, and a later change of plan zeroes a side it turns off. Gravar
 * copies the fields into m_lancamento and hands it to GravarLancamento, and a save closes the
 * dialog only when that neither refuses nor throws.
 */
#include "registers/telas/FrmCadCaixa.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "registers/LivroCaixa.h"
#include "registers/ServicosCadastros.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");
const QString kEvento = QStringLiteral("lancamento financeiro");
}  // namespace

TfrmCadCaixa::TfrmCadCaixa(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadCaixa"));
    setWindowTitle(QString::fromUtf8("Lançamento Financeiro"));
    setModal(true);
    setFont(FonteDoTexto(12));
    // A code of 0 or less starts a new row; a positive one is read before any widget exists, since
    // the fields below are filled from m_lancamento.
    m_lancamento = codigo > 0 ? LerLancamento(dados, codigo) : NovoLancamento();

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Entrada ou saída de dinheiro no caixa. O plano de contas escolhido "
                                                      "decide de que lado o valor entra.")));
    auto* area = new QWidget(this);
    auto* grade = new QGridLayout(area);
    grade->setContentsMargins(24, 14, 24, 8);
    grade->setHorizontalSpacing(16);
    grade->setVerticalSpacing(8);
    auto celula = [grade](int linha, int coluna, const QString& legenda, QWidget* w, int colunas = 1) {
        CampoNaGrade(grade, linha, coluna, legenda, w, colunas);
    };
    lbNumero = Nomeado(new QLabel(area), "lbNumero");
    lbNumero->setFont(FonteDoTexto(14, true));
    lbEmpresa = Nomeado(new QLabel(OpcoesDaEmpresa(dados).Fantasia, area), "lbEmpresa");
    edEmissao = Nomeado(new QDateEdit(area), "edEmissao");
    edEmissao->setCalendarPopup(true);
    edEmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edDoc = Nomeado(new QLineEdit(area), "edDoc");
    edDoc->setMaxLength(20);
    edHistorico = Nomeado(new QLineEdit(area), "edHistorico");
    edHistorico->setMaxLength(50);
    cbPlano = Nomeado(new QComboBox(area), "cbPlano");
    cbConta = Nomeado(new QComboBox(area), "cbConta");
    cbForma = Nomeado(new QComboBox(area), "cbForma");
    edEntrada = Nomeado(new QLineEdit(area), "edEntrada");
    edSaida = Nomeado(new QLineEdit(area), "edSaida");
    AceitarSoValor(edEntrada);
    AceitarSoValor(edSaida);
    celula(0, 0, QString::fromUtf8("Lançamento nº"), lbNumero);
    celula(0, 1, QStringLiteral("Empresa"), lbEmpresa);
    celula(1, 0, QString::fromUtf8("Emissão"), edEmissao);
    celula(1, 1, QStringLiteral("Documento"), edDoc);
    celula(2, 0, QString::fromUtf8("Histórico"), edHistorico, 2);
    celula(3, 0, QStringLiteral("Plano de contas"), cbPlano);
    celula(3, 1, QStringLiteral("Conta"), cbConta);
    celula(4, 0, QStringLiteral("Forma de pagamento"), cbForma, 2);
    celula(5, 0, QStringLiteral("Entrada"), edEntrada);
    celula(5, 1, QString::fromUtf8("Saída"), edSaida);
    auto* nota = new QLabel(QString::fromUtf8("O plano de contas decide qual dos dois recebe o valor. O outro fica desligado."), area);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: #6C757D;"));
    grade->addWidget(nota, 6, 0, 1, 2);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela sem gravar"), [this] { Sair(); }, fnSair);
    auto* gravar = CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Gravar"), QStringLiteral("Grava o lançamento e fecha a tela"),
                                      [this] { Gravar(); }, fnGravar);
    gravar->setObjectName(QStringLiteral("btGravar"));
    caixa->addWidget(barra);
    resize(640, 560);

    // A row without a valid issue date opens on today's date.
    edEmissao->setDate(m_lancamento.Emissao.isValid() ? m_lancamento.Emissao : QDate::currentDate());
    edDoc->setText(m_lancamento.Doc);
    edHistorico->setText(m_lancamento.Historico);
    MostrarValor(edEntrada, m_lancamento.Entrada);
    MostrarValor(edSaida, m_lancamento.Saida);
    // Connected for changes of plan made after loading. CarregarListas blocks this signal while it
    // fills the combo, because the true passed here lets AplicarPlano overwrite a value.
    connect(cbPlano, &QComboBox::currentIndexChanged, this, [this] { AplicarPlano(true); });
}

void TfrmCadCaixa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can be shown more than once. Without this guard a second show would append every
    // list to the combos again and select the stored codes over the user's choices.
    if (m_carregado) return;
    m_carregado = true;
    LogPasso(kFinanceiro, kEvento, QStringLiteral("abrindo o cadastro"));
    CarregarListas();
    MostrarNumero();
    edEmissao->setFocus();
}

void TfrmCadCaixa::CarregarListas() {
    LogPasso(kFinanceiro, kEvento, QStringLiteral("carregando as listas"));
    // The first addItem moves an empty combo from index -1 to 0, which would run
    // AplicarPlano(true) for a plan nobody chose and could zero the stored value of an existing
    // entry.
    const QSignalBlocker quieto(cbPlano);
    // Combo rows and m_planos are filled in the same order, so row i of cbPlano is m_planos[i].
    // AplicarPlano depends on that: an extra or sorted combo row would pair a plan with another
    // plan's mark.
    m_planos = PlanosParaLancamento(m_dados);
    for (const TItemEscolha& p : m_planos) cbPlano->addItem(p.Nome, p.Codigo);
    const auto contas = ContasParaLancamento(m_dados);
    for (const auto& [codigo, nome] : contas) cbConta->addItem(nome, codigo);
    const QList<TItemEscolha> formas = FormasParaLancamento(m_dados);
    for (const TItemEscolha& f : formas) cbForma->addItem(f.Nome, f.Codigo);
    EscolherCodigo(cbPlano, m_lancamento.Plano);
    EscolherCodigo(cbConta, m_lancamento.Conta);
    EscolherCodigo(cbForma, m_lancamento.Forma);
    LogInfo(kFinanceiro, kEvento,
            QStringLiteral("%1 planos, %2 contas e %3 formas de pagamento").arg(m_planos.size()).arg(contas.size()).arg(formas.size()));
    // Runs by hand what the blocked signal skipped: the sides are enabled or disabled for the
    // stored plan, with false so that both stored values stay as read.
    AplicarPlano(false);
}

// The plan's mark enables one side; when the user changes the plan, the side
// it turns off is set to 0.
void TfrmCadCaixa::AplicarPlano(bool zerar) {
    const int i = cbPlano->currentIndex();
    // With nothing selected (index -1) or an index past the list, LadosDoPlano gets an empty mark
    // instead of an out-of-range element.
    const TLadosDoPlano lados = LadosDoPlano(i >= 0 && i < m_planos.size() ? m_planos[i].Marca : QString());
    edEntrada->setEnabled(lados.Entrada);
    edSaida->setEnabled(lados.Saida);
    if (!zerar) return;
    // If 150,00 was typed under Entrada and the new plan allows just Saída, Entrada becomes 0 with
    // two decimals, so the disabled field cannot carry the old amount into Gravar.
    if (!lados.Entrada) MostrarValor(edEntrada, Decimal(0, 2));
    if (!lados.Saida) MostrarValor(edSaida, Decimal(0, 2));
}

void TfrmCadCaixa::MostrarNumero() {
    lbNumero->setText(m_lancamento.Codigo > 0 ? QString::number(m_lancamento.Codigo) : QString::fromUtf8("—"));
}

void TfrmCadCaixa::Gravar() {
    // The fields are copied before any check, so after a refusal or an exception m_lancamento
    // already holds what was typed; the next attempt copies them again.
    m_lancamento.Emissao = edEmissao->date();
    m_lancamento.Doc = edDoc->text();
    m_lancamento.Historico = edHistorico->text();
    m_lancamento.Plano = CodigoEscolhido(cbPlano);
    m_lancamento.Conta = CodigoEscolhido(cbConta);
    m_lancamento.Forma = CodigoEscolhido(cbForma);
    m_lancamento.Entrada = ValorDoCampo(edEntrada);
    m_lancamento.Saida = ValorDoCampo(edSaida);
    TRecusa r;
    try {
        r = GravarLancamento(m_dados, m_lancamento);
    } catch (std::exception& e) {
        // The global hook shows it; the row stays in edit to be corrected and saved again.
        LogErro(kFinanceiro, kEvento, MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
        return;
    }
    // A non-empty refusal keeps the dialog open. Campo carries a column name, and focus goes to
    // the matching field; a name not in this chain shows the message without moving the focus.
    if (!r.Vazia()) {
        MostrarRecusa(r);
        if (r.Campo == QLatin1String("EMISSAO")) edEmissao->setFocus();
        else if (r.Campo == QLatin1String("FKPLANO")) cbPlano->setFocus();
        else if (r.Campo == QLatin1String("FKCONTA")) cbConta->setFocus();
        else if (r.Campo == QLatin1String("FPG")) cbForma->setFocus();
        return;
    }
    MostrarNumero();
    accept();
}

void TfrmCadCaixa::Sair() {
    if (Confirmar(QStringLiteral("Sair sem gravar"), QString::fromUtf8("O lançamento não será gravado. Deseja sair mesmo assim?")))
        reject();
}

void TfrmCadCaixa::keyPressEvent(QKeyEvent* e) {
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}
