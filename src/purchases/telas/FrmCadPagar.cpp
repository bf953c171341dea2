#include "purchases/telas/FrmCadPagar.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "registers/LancamentoManual.h"
#include "registers/ListaReceber.h"
#include "registers/ServicosCadastros.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QComboBox* Lista(QWidget* pai, const char* nome) {
    auto* c = Nomeado(new QComboBox(pai), nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
// The chosen code only when the typed text is the chosen item's.
int EscolhaValida(const QComboBox* c) {
    return c->currentIndex() >= 0 && c->currentText() == c->itemText(c->currentIndex()) ? CodigoEscolhido(c) : 0;
}
}  // namespace

TfrmCadPagar::TfrmCadPagar(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadPagar"));
    setWindowTitle(QString::fromUtf8("Lançamento de Contas a Pagar"));
    setModal(true);
    setFont(FonteDoTexto(12));
    m_titulo = codigo > 0 ? LerTituloPagar(dados, codigo) : NovoTituloPagar(dados);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Os dados do título a pagar: fornecedor, vencimento, valor e plano de "
                                                      "contas.")));
    auto* area = new QWidget(this);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(24, 14, 24, 8);
    g->setHorizontalSpacing(16);
    g->setVerticalSpacing(8);
    lbCodigo = Nomeado(new QLabel(codigo > 0 ? QString::number(codigo) : QString::fromUtf8("—"), area), "lbCodigo");
    lbCodigo->setFont(FonteDoTexto(14, true));
    auto* empresa = new QLabel(OpcoesDaEmpresa(dados).Fantasia, area);
    edEmissao = Nomeado(new QDateEdit(m_titulo.Emissao, area), "edEmissao");
    edEmissao->setToolTip(QString::fromUtf8("Data em que a despesa foi incorrida. É ela que define em que mês o título entra na DRE."));
    edVencimento = Nomeado(new QDateEdit(m_titulo.Vencimento.isValid() ? m_titulo.Vencimento : m_titulo.Emissao, area),
                           "edVencimento");
    edVencimento->setToolTip(QString::fromUtf8("Vencimento da 1ª parcela. Com mais de uma, as seguintes caem no mesmo dia dos meses "
                                               "adiante."));
    for (QDateEdit* d : {edEmissao, edVencimento}) PrepararData(d);
    edDocumento = Nomeado(new QLineEdit(m_titulo.Documento, area), "edDocumento");
    edDocumento->setMaxLength(15);
    edDocumento->setToolTip(QString::fromUtf8("Número do documento, nota ou boleto que originou o título."));
    edHistorico = Nomeado(new QLineEdit(m_titulo.Historico, area), "edHistorico");
    edHistorico->setMaxLength(50);
    edHistorico->setToolTip(QString::fromUtf8("Descrição livre. Aparece nas consultas e nos relatórios financeiros."));
    for (QLineEdit* e : {edDocumento, edHistorico}) EmMaiusculas(e);
    edValor = Nomeado(new QLineEdit(area), "edValor");
    AceitarSoValor(edValor);
    MostrarValor(edValor, m_titulo.Valor);
    edValor->setToolTip(QString::fromUtf8("Valor de CADA parcela, e não o total do parcelamento."));
    cbFornecedor = Lista(area, "cbFornecedor");
    cbFornecedor->setToolTip(QString::fromUtf8("A quem se deve. Digite parte do nome para localizar."));
    for (const auto& [c, nome] : PessoasParaEscolha(dados, QStringLiteral("FORN = 'S'"))) cbFornecedor->addItem(nome, c);
    EscolherCodigo(cbFornecedor, m_titulo.Fornecedor);
    if (m_titulo.Fornecedor == 0) cbFornecedor->setCurrentIndex(-1);
    cbPlano = Lista(area, "cbPlano");
    cbPlano->setToolTip(QString::fromUtf8("Natureza da despesa. É por ela que o título entra na DRE — sem ela, fica fora do "
                                          "resultado."));
    for (const TItemEscolha& p : PlanosParaLancamento(dados))
        if (p.Marca.trimmed().toUpper() == QLatin1String("D")) cbPlano->addItem(p.Nome, p.Codigo);
    EscolherCodigo(cbPlano, m_titulo.Plano);
    if (m_titulo.Plano == 0) cbPlano->setCurrentIndex(-1);
    SpinEdit1 = Nomeado(new QSpinBox(area), "SpinEdit1");
    SpinEdit1->setRange(1, 1000);
    SpinEdit1->setValue(1);
    SpinEdit1->setReadOnly(codigo > 0);
    SpinEdit1->setToolTip(QString::fromUtf8("Acima de 1, o sistema gera as demais parcelas automaticamente ao gravar."));
    if (m_titulo.Compra > 0) {
        edValor->setReadOnly(true);
        cbFornecedor->setEnabled(false);
    }
    CampoNaGrade(g, 0, 0, QString::fromUtf8("Código"), lbCodigo);
    CampoNaGrade(g, 0, 1, QString::fromUtf8("Emissão"), edEmissao);
    CampoNaGrade(g, 1, 0, QStringLiteral("Documento"), edDocumento);
    CampoNaGrade(g, 1, 1, QStringLiteral("Empresa"), empresa);
    CampoNaGrade(g, 2, 0, QStringLiteral("Fornecedor"), cbFornecedor, 2);
    CampoNaGrade(g, 3, 0, QStringLiteral("Vencimento"), edVencimento);
    CampoNaGrade(g, 3, 1, QStringLiteral("Tipo de conta"), cbPlano);
    CampoNaGrade(g, 4, 0, QString::fromUtf8("Histórico"), edHistorico, 2);
    CampoNaGrade(g, 5, 0, QStringLiteral("Valor"), edValor);
    CampoNaGrade(g, 5, 1, QString::fromUtf8("Nº Parcelas"), SpinEdit1);
    // The tip: a coloured stripe, a title line and a wrapped text line.
    auto* dica = new QFrame(area);
    dica->setObjectName(QStringLiteral("pnDica"));
    auto* ld = new QHBoxLayout(dica);
    ld->setContentsMargins(0, 6, 0, 6);
    pnDicaFaixa = new QFrame(dica);
    pnDicaFaixa->setFixedWidth(6);
    auto* textos = new QVBoxLayout;
    lbDicaTitulo = Nomeado(new QLabel(dica), "lbDicaTitulo");
    lbDicaTitulo->setFont(FonteDoTexto(12, true));
    lbDicaTexto = Nomeado(new QLabel(dica), "lbDicaTexto");
    lbDicaTexto->setWordWrap(true);
    textos->addWidget(lbDicaTitulo);
    textos->addWidget(lbDicaTexto);
    ld->addWidget(pnDicaFaixa);
    ld->addLayout(textos, 1);
    g->addWidget(dica, 6, 0, 1, 2);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela sem gravar"), [this] { reject(); }, fnSair)
        ->setObjectName(QStringLiteral("btSair"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Gravar"), QString::fromUtf8("Grava o título"), [this] { Gravar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btGravar"));
    caixa->addWidget(barra);
    for (QLineEdit* e : {edDocumento, edHistorico, edValor}) connect(e, &QLineEdit::textChanged, this, &TfrmCadPagar::AtualizarDica);
    for (QDateEdit* d : {edEmissao, edVencimento}) connect(d, &QDateEdit::dateChanged, this, &TfrmCadPagar::AtualizarDica);
    connect(cbPlano, &QComboBox::currentIndexChanged, this, &TfrmCadPagar::AtualizarDica);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TfrmCadPagar::AtualizarDica);
    AtualizarDica();
    resize(760, 600);
}

void TfrmCadPagar::LerCampos() {
    m_titulo.Emissao = edEmissao->date();
    m_titulo.Documento = edDocumento->text();
    m_titulo.Historico = edHistorico->text();
    m_titulo.Valor = ValorDoCampo(edValor);
    if (cbFornecedor->isEnabled()) m_titulo.Fornecedor = EscolhaValida(cbFornecedor);
    m_titulo.Plano = EscolhaValida(cbPlano);
    m_titulo.Vencimento = edVencimento->date();
    m_titulo.Parcelas = m_titulo.Codigo > 0 ? 1 : SpinEdit1->value();
}

void TfrmCadPagar::AtualizarDica() {
    LerCampos();
    const TDica d = DicaDoTituloPagar(m_titulo, cbPlano->currentIndex() >= 0 ? cbPlano->currentText() : QString());
    pnDicaFaixa->setStyleSheet(QStringLiteral("background: %1;").arg(d.Cor));
    lbDicaTitulo->setStyleSheet(QStringLiteral("color: %1;").arg(d.Cor));
    lbDicaTitulo->setText(d.Titulo);
    lbDicaTexto->setText(d.Texto);
}

void TfrmCadPagar::Gravar() {
    edDocumento->setFocus();
    LerCampos();
    TRecusa r;
    try {
        r = GravarTituloPagar(m_dados, m_titulo);
    } catch (std::exception& e) {
        LogErro(QStringLiteral("Compras"), QStringLiteral("titulo a pagar"), MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
        return;
    }
    if (!r.Vazia()) {
        MostrarRecusa(r);
        QWidget* campo = r.Campo == QLatin1String("fornecedor")   ? static_cast<QWidget*>(cbFornecedor)
                         : r.Campo == QLatin1String("documento")  ? static_cast<QWidget*>(edDocumento)
                         : r.Campo == QLatin1String("plano")      ? static_cast<QWidget*>(cbPlano)
                         : r.Campo == QLatin1String("vencimento") ? static_cast<QWidget*>(edVencimento)
                         : r.Campo == QLatin1String("parcelas")   ? static_cast<QWidget*>(SpinEdit1)
                         : r.Campo == QLatin1String("historico")  ? static_cast<QWidget*>(edHistorico)
                                                                  : edValor;
        campo->setFocus();
        return;
    }
    accept();
}

void TfrmCadPagar::Sair() {
    if (Confirmar(QString::fromUtf8("Confirmação"),
                  QStringLiteral("Tem Certeza de que deseja sair do cadastro de contas a pagar?")))
        reject();
}

void TfrmCadPagar::keyPressEvent(QKeyEvent* e) {
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}
