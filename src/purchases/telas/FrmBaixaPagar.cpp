#include "purchases/telas/FrmBaixaPagar.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "registers/LancamentoManual.h"
#include "registers/LivroCaixa.h"
#include "registers/Moeda.h"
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
#include <QVBoxLayout>

namespace {
const QString kCompras = QStringLiteral("Compras");
const QString kData = QStringLiteral("dd/MM/yyyy");

void EncherPlanosDeDebito(TDados& d, QComboBox* c) {
    for (const TItemEscolha& p : PlanosParaLancamento(d))
        if (p.Marca.trimmed().toUpper() == QLatin1String("D")) c->addItem(p.Nome, p.Codigo);
    c->setCurrentIndex(-1);
}
void EncherContas(TDados& d, QComboBox* c) {
    for (const auto& [codigo, nome] : ContasParaLancamento(d)) c->addItem(nome, codigo);
}

QLineEdit* CampoDeValor(QWidget* pai, const char* nome, bool somenteLeitura = false) {
    auto* e = Nomeado(new QLineEdit(pai), nome);
    AceitarSoValor(e);
    e->setReadOnly(somenteLeitura);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A field-exit rule that cannot compute (no balance) is shown; the value stays.
void Recalcular(QWidget* dono, const std::function<void()>& regra) {
    try {
        regra();
    } catch (std::exception& e) {
        TratarNaAplicacao(dono, e);
    }
}

QGridLayout* Corpo(QDialog* dialogo, QVBoxLayout* caixa, const QString& subtitulo) {
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(dialogo, dialogo->windowTitle(), subtitulo));
    auto* area = new QWidget(dialogo);
    auto* grade = new QGridLayout(area);
    grade->setContentsMargins(24, 12, 24, 8);
    grade->setHorizontalSpacing(16);
    grade->setVerticalSpacing(6);
    caixa->addWidget(area, 1);
    return grade;
}

void Rodape(QDialog* dialogo, QVBoxLayout* caixa, const QString& gravar, const std::function<void()>& aoGravar,
            const std::function<void()>& aoSair) {
    auto* barra = CriarRodape(dialogo);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela sem gravar"), aoSair, fnSair)
        ->setObjectName(QStringLiteral("btSair"));
    CriarBotaoDaFuncao(barra, gravar, QStringLiteral("Grava o pagamento"), aoGravar, fnGravar)->setObjectName(QStringLiteral("btGravar"));
    caixa->addWidget(barra);
}

void Focar(const TRecusa& r, const QHash<QString, QWidget*>& campos) {
    if (QWidget* w = campos.value(r.Campo)) w->setFocus();
}
}  // namespace

// ---------------------------------------------------------------- one title

TfrmBaixaPagar::TfrmBaixaPagar(TDados& dados, int titulo, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmBaixaPagar"));
    setWindowTitle(QStringLiteral("Baixa de Contas a Pagar"));
    setModal(true);
    setFont(FonteDoTexto(12));
    m_titulo = LerTituloAPagar(dados, titulo);
    m_baixa = NovaBaixaPagar(dados, m_titulo, Relogio::Agora().date());
    auto* caixa = new QVBoxLayout(this);
    QGridLayout* g = Corpo(this, caixa,
                           QString::fromUtf8("Paga o título: valor, juros, desconto, forma de pagamento e a conta de onde sai."));
    auto* dadosConta = new QLabel(this);
    dadosConta->setObjectName(QStringLiteral("lbDadosConta"));
    dadosConta->setWordWrap(true);
    dadosConta->setText(QString::fromUtf8("<b>Dados da Conta</b> — %1<br>Documento: %2 &nbsp; Emissão: %3 &nbsp; "
                                          "Vencimento: %4<br>Valor: %5 &nbsp; Juros Pago: %6 &nbsp; Desconto Recebido: %7 "
                                          "&nbsp; Valor Pago: %8 &nbsp; <b>Valor à Pagar: %9</b>")
                            .arg(m_titulo.Nome.toHtmlEscaped(), m_titulo.Documento.toHtmlEscaped(), m_titulo.Emissao.toString(kData),
                                 m_titulo.Vencimento.toString(kData), MoedaComMilhar(m_titulo.Valor),
                                 MoedaComMilhar(m_titulo.Juros), MoedaComMilhar(m_titulo.Desconto), MoedaComMilhar(m_titulo.Pago),
                                 MoedaComMilhar(m_titulo.Restante)));
    g->addWidget(dadosConta, 0, 0, 1, 3);
    cbPlano = Nomeado(new QComboBox(this), "cbPlano");
    cbPlano->setToolTip(QString::fromUtf8("Natureza da despesa. É por ela que o título entra na DRE."));
    cbConta = Nomeado(new QComboBox(this), "cbConta");
    cbConta->setToolTip(QString::fromUtf8("De qual caixa ou conta bancária o dinheiro sai."));
    edParcela = CampoDeValor(this, "edParcela", true);
    edPercJuros = CampoDeValor(this, "edPercJuros");
    edPercJuros->setToolTip(QString::fromUtf8("Percentual de juros por atraso. O valor ao lado é calculado a partir dele."));
    edJuros = CampoDeValor(this, "edJuros");
    edSaldoComJuros = CampoDeValor(this, "edSaldoComJuros", true);
    edPercDesconto = CampoDeValor(this, "edPercDesconto");
    edPercDesconto->setToolTip(QString::fromUtf8("Percentual de desconto. O valor ao lado é calculado a partir dele."));
    edDesconto = CampoDeValor(this, "edDesconto");
    edAPagar = CampoDeValor(this, "edAPagar", true);
    edPago = CampoDeValor(this, "edPago");
    edPago->setToolTip(QString::fromUtf8("Quanto está sendo pago agora. Menor que o saldo gera baixa PARCIAL."));
    edData = Nomeado(new QDateEdit(this), "edData");
    PrepararData(edData);
    CampoNaGrade(g, 1, 0, QStringLiteral("Plano de Contas"), cbPlano);
    CampoNaGrade(g, 1, 1, QStringLiteral("Conta de Destino"), cbConta);
    CampoNaGrade(g, 1, 2, QStringLiteral("Saldo"), edParcela);
    CampoNaGrade(g, 2, 0, QStringLiteral("Juros (%)"), edPercJuros);
    CampoNaGrade(g, 2, 1, QStringLiteral("Juros"), edJuros);
    CampoNaGrade(g, 2, 2, QStringLiteral("Saldo com Juros"), edSaldoComJuros);
    CampoNaGrade(g, 3, 0, QStringLiteral("Desconto (%)"), edPercDesconto);
    CampoNaGrade(g, 3, 1, QStringLiteral("Desconto"), edDesconto);
    CampoNaGrade(g, 3, 2, QString::fromUtf8("Valor à Pagar"), edAPagar);
    CampoNaGrade(g, 4, 0, QStringLiteral("Valor Pago"), edPago);
    CampoNaGrade(g, 4, 1, QStringLiteral("Pago Em"), edData);
    auto* dica = new QFrame(this);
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
    g->addWidget(dica, 5, 0, 1, 3);
    Rodape(this, caixa, QString::fromUtf8("F5 · Baixar"), [this] { Gravar(); }, [this] { Sair(); });
    resize(900, 560);
    EncherPlanosDeDebito(dados, cbPlano);
    EncherContas(dados, cbConta);
    EscolherCodigo(cbConta, m_baixa.Conta);
    Mostrar();
    auto ao = [this](QLineEdit* campo, void (TBaixaPagar::*regra)()) {
        connect(campo, &QLineEdit::editingFinished, this, [this, campo, regra] {
            if (!campo->isModified()) return;
            campo->setModified(false);
            Ler();
            Recalcular(this, [this, regra] { (m_baixa.*regra)(); });
            Mostrar();
        });
    };
    ao(edJuros, &TBaixaPagar::JurosPeloValor);
    ao(edPercJuros, &TBaixaPagar::JurosPelaTaxa);
    ao(edDesconto, &TBaixaPagar::DescontoPeloValor);
    ao(edPercDesconto, &TBaixaPagar::DescontoPelaTaxa);
    connect(edPago, &QLineEdit::textChanged, this, &TfrmBaixaPagar::AtualizarDica);
    connect(cbPlano, &QComboBox::currentIndexChanged, this, &TfrmBaixaPagar::AtualizarDica);
    AtualizarDica();
    cbPlano->setFocus();
    LogPasso(kCompras, QStringLiteral("baixa de titulo a pagar"), QStringLiteral("titulo %1").arg(titulo));
}

void TfrmBaixaPagar::Ler() {
    m_baixa.Plano = CodigoEscolhido(cbPlano);
    m_baixa.Conta = CodigoEscolhido(cbConta);
    m_baixa.PercJuros = ValorDoCampo(edPercJuros);
    m_baixa.Juros = ValorDoCampo(edJuros);
    m_baixa.PercDesconto = ValorDoCampo(edPercDesconto);
    m_baixa.Desconto = ValorDoCampo(edDesconto);
    m_baixa.ValorPago = ValorDoCampo(edPago);
    m_baixa.Data = edData->date();
}

void TfrmBaixaPagar::Mostrar() {
    MostrarValor(edParcela, m_baixa.ValorParcela);
    MostrarValor(edPercJuros, m_baixa.PercJuros);
    MostrarValor(edJuros, m_baixa.Juros);
    MostrarValor(edSaldoComJuros, m_baixa.SaldoComJuros());
    MostrarValor(edPercDesconto, m_baixa.PercDesconto);
    MostrarValor(edDesconto, m_baixa.Desconto);
    MostrarValor(edAPagar, m_baixa.ValorAPagar());
    MostrarValor(edPago, m_baixa.ValorPago);
    edData->setDate(m_baixa.Data);
    AtualizarDica();
}

void TfrmBaixaPagar::AtualizarDica() {
    if (!lbDicaTexto) return;
    Ler();
    const TDica d = DicaDaBaixaPagar(m_baixa, cbPlano->currentIndex() >= 0 ? cbPlano->currentText() : QString());
    pnDicaFaixa->setStyleSheet(QStringLiteral("background: %1;").arg(d.Cor));
    lbDicaTitulo->setStyleSheet(QStringLiteral("color: %1;").arg(d.Cor));
    lbDicaTitulo->setText(d.Titulo);
    lbDicaTexto->setText(d.Texto);
}

void TfrmBaixaPagar::Gravar() {
    edData->setFocus();
    Ler();
    TRecusa r;
    try {
        r = BaixarTituloPagar(m_dados, m_baixa);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
        return;
    }
    if (!r.Vazia()) {
        MostrarRecusa(r);
        Mostrar();
        Focar(r, {{QStringLiteral("plano"), cbPlano}, {QStringLiteral("data"), edData}, {QStringLiteral("conta"), cbConta},
                  {QStringLiteral("pago"), edPago}});
        return;
    }
    InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Baixa de título efetuada com sucesso!"));
    accept();
}

void TfrmBaixaPagar::Sair() {
    if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair da baixa de contas a pagar?")))
        reject();
}

void TfrmBaixaPagar::keyPressEvent(QKeyEvent* e) {
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- batch

TfrmBaixaPagarLote::TfrmBaixaPagarLote(TDados& dados, const TLotePagar& lote, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_lote(lote) {
    setObjectName(QStringLiteral("frmBaixaPagarLote"));
    setWindowTitle(QStringLiteral("Baixar Contas a Pagar em Lote"));
    setModal(true);
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    QGridLayout* g = Corpo(this, caixa,
                           QString::fromUtf8("Baixa de uma vez os títulos a pagar escolhidos, com a conta e a forma de pagamento."));
    QStringList linhas;
    for (const TTituloDoLotePagar& t : m_lote.Titulos)
        linhas << QStringLiteral("%1 &nbsp; %2 &nbsp; venc. %3 &nbsp; %4")
                      .arg(t.Codigo)
                      .arg(t.Documento.toHtmlEscaped(), t.Vencimento.toString(kData), MoedaComMilhar(t.Restante));
    auto* titulos = Nomeado(new QLabel(linhas.join(QStringLiteral("<br>")), this), "lbTitulos");
    g->addWidget(titulos, 0, 0, 1, 3);
    auto* numero = Nomeado(new QLabel(QString::number(m_lote.Codigo), this), "lbNumeroLote");
    numero->setFont(FonteDoTexto(14, true));
    edSaldo = CampoDeValor(this, "edSaldo", true);
    edJurosPerc = CampoDeValor(this, "edJurosPerc");
    edJurosValor = CampoDeValor(this, "edJurosValor");
    edTotalCJuros = CampoDeValor(this, "edTotalCJuros", true);
    edDescontoPerc = CampoDeValor(this, "edDescontoPerc");
    edDescontoValor = CampoDeValor(this, "edDescontoValor");
    edTotalFinal = CampoDeValor(this, "edTotalFinal", true);
    edTotalPago = CampoDeValor(this, "edTotalPago");
    cbPlano = Nomeado(new QComboBox(this), "cbPlano");
    cbConta = Nomeado(new QComboBox(this), "cbConta");
    cbForma = Nomeado(new QComboBox(this), "cbForma");
    edData = Nomeado(new QDateEdit(this), "edData");
    PrepararData(edData);
    CampoNaGrade(g, 1, 0, QString::fromUtf8("Número do Lote"), numero);
    CampoNaGrade(g, 1, 1, QStringLiteral("Saldo"), edSaldo);
    CampoNaGrade(g, 2, 0, QStringLiteral("Juros (%)"), edJurosPerc);
    CampoNaGrade(g, 2, 1, QStringLiteral("Juros"), edJurosValor);
    CampoNaGrade(g, 2, 2, QStringLiteral("Saldo com Juros"), edTotalCJuros);
    CampoNaGrade(g, 3, 0, QStringLiteral("Desconto (%)"), edDescontoPerc);
    CampoNaGrade(g, 3, 1, QStringLiteral("Desconto"), edDescontoValor);
    CampoNaGrade(g, 3, 2, QString::fromUtf8("Total à Pagar"), edTotalFinal);
    CampoNaGrade(g, 4, 0, QStringLiteral("Total Pago"), edTotalPago);
    CampoNaGrade(g, 4, 1, QStringLiteral("Plano de Contas"), cbPlano);
    CampoNaGrade(g, 4, 2, QStringLiteral("Conta de Destino"), cbConta);
    CampoNaGrade(g, 5, 0, QStringLiteral("Forma de Pagamento"), cbForma);
    CampoNaGrade(g, 5, 1, QStringLiteral("Recebido Em:"), edData);
    Rodape(this, caixa, QString::fromUtf8("F5 · Salvar"), [this] { Gravar(); }, [this] { reject(); });
    resize(900, 600);
    EncherPlanosDeDebito(dados, cbPlano);
    EncherContas(dados, cbConta);
    cbConta->setCurrentIndex(-1);
    for (const TItemEscolha& f : FormasParaLancamento(dados)) cbForma->addItem(f.Nome, f.Codigo);
    cbForma->setCurrentIndex(-1);
    Mostrar();
    auto ao = [this](QLineEdit* campo, void (TLotePagar::*regra)()) {
        connect(campo, &QLineEdit::editingFinished, this, [this, campo, regra] {
            if (!campo->isModified()) return;
            campo->setModified(false);
            Ler();
            Recalcular(this, [this, regra] { (m_lote.*regra)(); });
            Mostrar();
        });
    };
    ao(edJurosPerc, &TLotePagar::JurosPelaTaxa);
    ao(edJurosValor, &TLotePagar::JurosPeloValor);
    ao(edDescontoPerc, &TLotePagar::DescontoPelaTaxa);
    ao(edDescontoValor, &TLotePagar::DescontoPeloValor);
    ao(edTotalPago, &TLotePagar::DescontoPelaTaxa);
    LogPasso(kCompras, QStringLiteral("baixa em lote de titulos a pagar"), QStringLiteral("fornecedor %1").arg(lote.Fornecedor));
}

void TfrmBaixaPagarLote::Ler() {
    m_lote.JurosPerc = ValorDoCampo(edJurosPerc);
    m_lote.JurosValor = ValorDoCampo(edJurosValor);
    m_lote.DescontoPerc = ValorDoCampo(edDescontoPerc);
    m_lote.DescontoValor = ValorDoCampo(edDescontoValor);
    m_lote.TotalPago = ValorDoCampo(edTotalPago);
    m_lote.Plano = CodigoEscolhido(cbPlano);
    m_lote.Conta = CodigoEscolhido(cbConta);
    m_lote.Forma = CodigoEscolhido(cbForma);
    m_lote.Data = edData->date();
}

void TfrmBaixaPagarLote::Mostrar() {
    MostrarValor(edSaldo, m_lote.Saldo);
    MostrarValor(edJurosPerc, m_lote.JurosPerc);
    MostrarValor(edJurosValor, m_lote.JurosValor);
    MostrarValor(edTotalCJuros, m_lote.TotalCJuros);
    MostrarValor(edDescontoPerc, m_lote.DescontoPerc);
    MostrarValor(edDescontoValor, m_lote.DescontoValor);
    MostrarValor(edTotalFinal, m_lote.TotalFinal);
    MostrarValor(edTotalPago, m_lote.TotalPago);
    edData->setDate(m_lote.Data);
}

void TfrmBaixaPagarLote::Gravar() {
    edData->setFocus();
    Ler();
    TRecusa r;
    try {
        r = BaixarLotePagar(m_dados, m_lote);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
        return;
    }
    if (!r.Vazia()) {
        MostrarRecusa(r);
        Focar(r, {{QStringLiteral("plano"), cbPlano}, {QStringLiteral("conta"), cbConta}, {QStringLiteral("forma"), cbForma},
                  {QStringLiteral("data"), edData}, {QStringLiteral("pago"), edTotalPago}});
        return;
    }
    accept();
}

void TfrmBaixaPagarLote::keyPressEvent(QKeyEvent* e) {
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
