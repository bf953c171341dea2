#include "fiscal/nfe/telas/FrmCadNFe.h"

#include "fiscal/nfe/TransmissaoNFe.h"
#include "core/data/Rede.h"
#include "fiscal/nfe/EspelhoNFe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/PastaDoPrograma.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "platform/db/Consulta.h"
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/RateioNFe.h"
#include "fiscal/nfe/RegrasItemNFe.h"
#include "fiscal/nfe/telas/AbasComplementoNFe.h"
#include "fiscal/nfe/telas/ConsCliForNFe.h"
#include "fiscal/nfe/telas/EntradaRapidaNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kNFe = QStringLiteral("NFe");

QLabel* Rotulo(const QString& t, QWidget* pai) {
    auto* r = new QLabel(t, pai);
    r->setFont(FonteDoTexto(10, true));
    r->setStyleSheet(QStringLiteral("color: #6C757D;"));
    return r;
}
Decimal LerValor(const QLineEdit* e) {
    QString t = e->text().trimmed();
    if (t.contains(',')) t.remove('.').replace(',', '.');
    const auto v = Decimal::Ler(t);
    return v ? *v : Decimal();
}
QString Moeda(const Decimal& v) { return v.ComEscala(2).ParaTexto().replace('.', ','); }
void Selecionar(QComboBox* c, const QVariant& v) {
    const int i = c->findData(v);
    c->setCurrentIndex(i);
}
} // namespace

TfrmCadNFe::TfrmCadNFe(TDados& dados, int nota, QWidget* dono) : QDialog(dono), d(dados) {
    setObjectName(QStringLiteral("frmCadNFe"));
    setWindowTitle(QStringLiteral("Emissão de NFe"));
    setFont(FonteDoTexto(11));
    resize(1280, 700);
    try {
        m_nota = std::make_unique<TNotaNFe>(nota > 0 ? TNotaNFe(d, nota) : TNotaNFe::Nova(d, d.idEmpresa));
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("abertura da tela (LigarChassi)"), MensagemDaExcecao(e));
        throw;
    }
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Emissão de NF-e"),
                                    QStringLiteral("Cliente, natureza, itens e pagamento da nota; F2 grava.")));
    caixa->addWidget(MontarCabecalho());
    caixa->addWidget(MontarItens(), 1);
    m_gradeCabecalho->addWidget(m_complemento->CriarAjudas(this, [this] { return cbFinalidade->currentText(); }), 3, 4,
                                Qt::AlignLeft);
    caixa->addWidget(MontarRodape());
    PreencherListas();
    Mostrar();
    m_complemento->Mostrar();
    InstalarFocoSublinhado(this);
}

TfrmCadNFe::~TfrmCadNFe() = default;

QWidget* TfrmCadNFe::MontarCabecalho() {
    auto* p = new QWidget(this);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(16, 8, 16, 4);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(2);
    lblNumero = new QLabel(p);
    lblNumero->setObjectName(QStringLiteral("lblNumero"));
    lblNumero->setFont(FonteDoTexto(13, true));
    lblSituacao = new QLabel(p);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    lblSituacao->setAlignment(Qt::AlignCenter);
    lblSituacao->setMinimumWidth(120);
    lblStatus = new QLabel(p);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(lblNumero);
    linha->addWidget(lblSituacao);
    linha->addWidget(lblStatus, 1);
    g->addLayout(linha, 0, 0, 1, 6);
    auto campo = [&](int col, int linhaG, const QString& rotulo, QWidget* w, int span = 1) {
        g->addWidget(Rotulo(rotulo, p), linhaG, col, 1, span);
        g->addWidget(w, linhaG + 1, col, 1, span);
    };
    cbCliente = new QComboBox(p);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setMinimumWidth(360);
    auto* cliente = new QWidget(p);
    auto* lc = new QHBoxLayout(cliente);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(4);
    lc->addWidget(cbCliente, 1);
    btProcurarCliente = new TBotaoIcone(cliente);
    btProcurarCliente->setObjectName(QStringLiteral("btProcurarCliente"));
    btProcurarCliente->SetGlifo(QString(QChar(0xE721)));   // the magnifier
    btProcurarCliente->SetGlifoAlt(QStringLiteral("..."));
    btProcurarCliente->setToolTip(QStringLiteral("Procurar o cliente ou fornecedor no cadastro"));
    btProcurarCliente->setFixedSize(30, 28);
    connect(btProcurarCliente, &TBotaoIcone::clicked, this, [this] { ProcurarCliente(); });
    lc->addWidget(btProcurarCliente);
    campo(0, 1, QStringLiteral("Cliente / fornecedor"), cliente, 2);
    cbNatureza = new QComboBox(p);
    cbNatureza->setObjectName(QStringLiteral("cbNatureza"));
    campo(2, 1, QStringLiteral("Natureza da operação"), cbNatureza, 2);
    cbFinalidade = new QComboBox(p);
    cbFinalidade->setObjectName(QStringLiteral("cbFinalidade"));
    const QStringList finalidades{"NORMAL", "COMPLEMENTAR", "AJUSTE", QStringLiteral("DEVOLUÇÃO")};
    for (int i = 0; i < finalidades.size(); ++i) cbFinalidade->addItem(finalidades[i], QString::number(i));
    campo(4, 1, QStringLiteral("Finalidade"), cbFinalidade);
    cbMovimento = new QComboBox(p);
    cbMovimento->setObjectName(QStringLiteral("cbMovimento"));
    cbMovimento->addItem(QStringLiteral("SAÍDA"), QStringLiteral("S"));
    cbMovimento->addItem(QStringLiteral("ENTRADA"), QStringLiteral("E"));
    campo(5, 1, QStringLiteral("Movimento"), cbMovimento);
    cbIndPag = new QComboBox(p);
    cbIndPag->setObjectName(QStringLiteral("cbIndPag"));
    cbIndPag->addItem(QStringLiteral("À VISTA"), 0);
    cbIndPag->addItem(QStringLiteral("A PRAZO"), 1);
    cbIndPag->addItem(QStringLiteral("OUTROS"), 2);
    campo(0, 3, QStringLiteral("Forma de pagamento"), cbIndPag);
    edDesconto = new QLineEdit(p);
    edDesconto->setObjectName(QStringLiteral("dbDesconto"));
    campo(1, 3, QStringLiteral("Desconto (R$)"), edDesconto);
    edPCem = new QLineEdit(p);
    edPCem->setObjectName(QStringLiteral("edPCem"));
    campo(2, 3, QStringLiteral("Desconto (%)"), edPCem);
    edFrete = new QLineEdit(p);
    edFrete->setObjectName(QStringLiteral("dbFrete"));
    campo(3, 3, QStringLiteral("Frete (R$)"), edFrete);
    chkConsumidorFinal = new QCheckBox(QStringLiteral("Cliente é consumidor final"), p);
    chkConsumidorFinal->setObjectName(QStringLiteral("chkConsumidorFinal"));
    g->addWidget(chkConsumidorFinal, 4, 4);
    m_gradeCabecalho = g;
    lblTotal = new QLabel(p);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(FonteDoTexto(14, true));
    g->addWidget(lblTotal, 4, 5);
    auto marcar = [this] {
        if (!m_mostrando) m_precisaGravar = true;
    };
    for (QComboBox* c : {cbCliente, cbNatureza, cbFinalidade, cbMovimento, cbIndPag})
        connect(c, &QComboBox::currentIndexChanged, this, marcar);
    connect(edPCem, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando) return;
        Tentar([this] {
            LerCabecalhoDaTela();
            m_nota->AplicarPercentualDesconto(edPCem->text());
        });
        Mostrar();
    });
    for (QLineEdit* e : {edDesconto, edFrete})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (m_mostrando || m_nota->Inserindo()) return;
            Tentar([this] {
                LerCabecalhoDaTela();
                m_nota->GravarCabecalho();
            });
            Mostrar();
        });
    return p;
}

QWidget* TfrmCadNFe::MontarItens() {
    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("abasItens"));
    auto* itens = new QWidget(abas);
    auto* l = new QVBoxLayout(itens);
    l->setContentsMargins(12, 6, 12, 6);
    TEntradaRapidaNFe::TLigacoes lig;
    lig.Cliente = [this] { return cbCliente->currentData().toInt(); };
    lig.Devolucao = [this] { return cbFinalidade->currentData().toString() == QLatin1String("3"); };
    lig.Lancar = [this](const TProdutoBuscaNFe& p, const Decimal& qtd, const Decimal& preco) {
        return LancarItem(p, qtd, preco);
    };
    lig.MoverItens = [this](int passo) {
        const int linha = gradeItens->currentIndex().row() + passo;
        if (linha >= 0 && linha < m_itens->rowCount()) gradeItens->setCurrentIndex(m_itens->index(linha, 0));
    };
    m_entrada = new TEntradaRapidaNFe(d, m_nota->Cabecalho().FKEMPRESA, std::move(lig), itens, itens);
    edProduto = m_entrada->edProduto;
    edQtd = m_entrada->edQtd;
    edPreco = m_entrada->edPreco;
    l->addWidget(m_entrada);
    m_itens = new TModeloConsulta(this);
    m_itens->SetSomenteLeitura(true);
    gradeItens = new TGradeBS(itens);
    gradeItens->setObjectName(QStringLiteral("DBGridEh1"));
    gradeItens->SetSomenteLeitura(true);
    gradeItens->setModel(m_itens);
    l->addWidget(gradeItens, 1);
    abas->addTab(itens, QStringLiteral("Itens"));

    auto* pagamento = new QWidget(abas);
    auto* lp = new QVBoxLayout(pagamento);
    lp->setContentsMargins(12, 6, 12, 6);
    auto* barra = new QHBoxLayout;
    edParcelas = new QSpinBox(pagamento);
    edParcelas->setObjectName(QStringLiteral("edParcelas"));
    edParcelas->setRange(0, 120);
    edParcelas->setValue(1);
    chkGerarReceber = new QCheckBox(QStringLiteral("Gerar contas a receber"), pagamento);
    chkGerarReceber->setObjectName(QStringLiteral("chkGerarReceber"));
    barra->addWidget(Rotulo(QStringLiteral("Parcelas"), pagamento));
    barra->addWidget(edParcelas);
    btGerarParcelas = CriarBotaoDaFuncao(pagamento, QStringLiteral("Gerar parcelas"),
                                         QStringLiteral("Divide o total da nota no número de parcelas informado"),
                                         [this] { GerarParcelas(); }, fnProcessar);
    btGerarParcelas->setObjectName(QStringLiteral("btGerarParcelas"));
    barra->addWidget(btGerarParcelas);
    barra->addWidget(chkGerarReceber);
    barra->addStretch(1);
    lp->addLayout(barra);
    m_parcelas = new TModeloConsulta(this);
    m_parcelas->SetSomenteLeitura(true);
    gradeParcelas = new TGradeBS(pagamento);
    gradeParcelas->setObjectName(QStringLiteral("gradeParcelas"));
    gradeParcelas->SetSomenteLeitura(true);
    gradeParcelas->setModel(m_parcelas);
    lp->addWidget(gradeParcelas, 1);
    abas->addTab(pagamento, QStringLiteral("Pagamento"));
    m_complemento = new TAbasComplementoNFe(d, abas, [this] { return m_nota->Inserindo() ? 0 : m_nota->Cabecalho().CODIGO; });
    return abas;
}

QWidget* TfrmCadNFe::MontarRodape() {
    auto* rodape = CriarRodape(this);
    btGravar = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Gravar"), QStringLiteral("Grava a nota"), [this] { Gravar(); },
                                  fnGravar);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    btImportar = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Importar"), QStringLiteral("Importa para a nota"),
                                    [this] { Importar(); }, fnNeutro);
    btTransmitir = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Transmitir"), QStringLiteral("Transmite a nota"),
                                      [this] { Transmitir(); }, fnProcessar);
    btEspelho = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Espelho"), QStringLiteral("Mostra o espelho da nota"),
                                   [this] { Espelho(); }, fnConsultar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Imprimir"), QStringLiteral("Imprime o DANFE"),
                                    [this] { Imprimir(); }, fnImprimir);
    btTransp = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Transp."), QStringLiteral("Abre o cadastro de transportadoras"),
                                  [this] { m_complemento->CadastrarTransportadora(); }, fnNeutro);
    btTransp->setObjectName(QStringLiteral("btTransp"));
    btSair = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a nota"), [this] { reject(); },
                                fnSair);
    btSair->setObjectName(QStringLiteral("btSair"));
    return rodape;
}

void TfrmCadNFe::PreencherListas() {
    m_mostrando = true;
    cbCliente->clear();
    cbCliente->addItem(QString(), 0);
    for (const TOpcaoNFe& o : ClientesDaNFe(d.Conexao)) cbCliente->addItem(o.texto, o.codigo);
    cbNatureza->clear();
    cbNatureza->addItem(QString(), 0);
    for (const TOpcaoNFe& o : NaturezasDaNFe(d.Conexao, m_nota->Cabecalho().CFOP)) cbNatureza->addItem(o.texto, o.codigo);
    m_mostrando = false;
}

void TfrmCadNFe::Mostrar() {
    m_mostrando = true;
    const TCabecalhoNFe& c = m_nota->Cabecalho();
    lblNumero->setText(QStringLiteral("NF-e %1  ·  série %2").arg(c.NUMERO).arg(c.SERIE));
    lblSituacao->setText(TextoSituacaoNFe(c.SITUACAO));
    lblSituacao->setStyleSheet(QStringLiteral("background: #0D6EFD; color: white; border-radius: 9px; padding: 2px 10px;"));
    lblStatus->setText(m_precisaGravar || m_nota->Inserindo()
                           ? QStringLiteral("Sem chave de acesso: a nota ainda não foi transmitida")
                           : QStringLiteral("<b style='color:#198754'>Gravada às %1   ·   pronta para transmitir (F3)</b>")
                                 .arg(Relogio::Agora().toString(QStringLiteral("hh:mm"))));
    Selecionar(cbCliente, c.ID_CLIENTE);
    Selecionar(cbNatureza, c.CFOP);
    Selecionar(cbFinalidade, c.FINALIDADE);
    Selecionar(cbMovimento, c.MOVIMENTO.isEmpty() ? QStringLiteral("S") : c.MOVIMENTO);
    Selecionar(cbIndPag, c.INDPAG);
    chkConsumidorFinal->setChecked(c.CONSUMIDOR_FINAL == QLatin1String("S"));
    edDesconto->setText(Moeda(c.DESCONTO));
    edFrete->setText(Moeda(c.FRETE));
    edPCem->setText(TextoPercentualDesconto(c.DESCONTO, c.SUBTOTAL));
    lblTotal->setText(QStringLiteral("Total R$ %1").arg(Moeda(c.TOTAL)));
    std::vector<QVariantList> linhas;
    for (const TLinhaNFe& l : m_nota->Linhas())
        linhas.push_back({l.ITEM, l.ID_PRODUTO, l.DESCRICAO, l.CFOP, l.CST.isEmpty() ? l.CSOSN : l.CST,
                          QVariant::fromValue(l.QTD), QVariant::fromValue(l.PRECO), QVariant::fromValue(l.TOTAL)});
    m_itens->Definir({"ITEM", "ID_PRODUTO", "DESCRICAO", "CFOP", "CST", "QTD", "PRECO", "TOTAL"},
                     {TTipoCampo::Inteiro, TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Texto,
                      TTipoCampo::Decimal, TTipoCampo::Decimal, TTipoCampo::Decimal},
                     std::move(linhas));
    std::vector<QVariantList> parcelas;
    if (!m_nota->Inserindo())
        for (const TParcelaNFe& p : ParcelasDaNota(d.Conexao, c.CODIGO))
            parcelas.push_back({p.NUMERO, p.DATA_VENCIMENTO, QVariant::fromValue(p.VALOR)});
    m_parcelas->Definir({"NUMERO", "VENCIMENTO", "VALOR"}, {TTipoCampo::Texto, TTipoCampo::Data, TTipoCampo::Decimal},
                        std::move(parcelas));
    const bool aberta = c.SITUACAO == QLatin1String("1") || c.SITUACAO == QLatin1String("4");
    btGravar->setEnabled(aberta);
    // A note issued in contingency is sent later from here as well.
    btTransmitir->setEnabled((aberta || c.SITUACAO == QLatin1String("7")) && !m_precisaGravar);
    btImprimir->setEnabled(c.SITUACAO == QLatin1String("2") || c.SITUACAO == QLatin1String("7"));
    if (m_complemento) m_complemento->SetEditavel(c.SITUACAO == QLatin1String("1"));
    if (btTransp) btTransp->setEnabled(c.SITUACAO == QLatin1String("1"));
    m_mostrando = false;
}

void TfrmCadNFe::LerCabecalhoDaTela() {
    TCabecalhoNFe& c = m_nota->Cabecalho();
    c.ID_CLIENTE = cbCliente->currentData().toInt();
    c.CFOP = cbNatureza->currentData().toInt();
    c.FINALIDADE = cbFinalidade->currentData().toString();
    c.MOVIMENTO = cbMovimento->currentData().toString();
    c.INDPAG = cbIndPag->currentData().toInt();
    c.CONSUMIDOR_FINAL = chkConsumidorFinal->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    c.DESCONTO = LerValor(edDesconto);
    c.FRETE = LerValor(edFrete);
}

bool TfrmCadNFe::Tentar(const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("NF-e"), MensagemDaExcecao(e));
        return false;
    }
}

namespace {
TImportarParaNFe& ImportacaoInstalada() {
    static TImportarParaNFe f;
    return f;
}
}  // namespace

void DefinirImportacaoNFe(TImportarParaNFe importar) { ImportacaoInstalada() = std::move(importar); }

void TfrmCadNFe::Importar() {
    if (!ImportacaoInstalada()) return EmBreve(QStringLiteral("Importar"));
    if (!btImportar->isEnabled()) return;
    // The import starts from the header as the screen shows it.
    LerCabecalhoDaTela();
    if (ImportacaoInstalada()(d, *m_nota, this)) Mostrar();
}

void TfrmCadNFe::EmBreve(const QString& comando) {
    Informar(comando, QStringLiteral("Disponível em breve"));
}

bool TfrmCadNFe::LancarItem(const TProdutoBuscaNFe& p, const Decimal& qtd, const Decimal& preco) {
    const bool ok = Tentar([&] {
        LerCabecalhoDaTela();
        m_precisaGravar = true;
        LancarItemRapido(d, *m_nota, p, qtd, preco);
    });
    Mostrar();
    if (ok && m_itens->rowCount() > 0) gradeItens->setCurrentIndex(m_itens->index(0, 0));
    return ok;
}

void TfrmCadNFe::ProcurarCliente() {
    const int codigo = EscolherClienteOuFornecedorNFe(d, this);
    if (codigo <= 0) return;
    if (cbCliente->findData(codigo) < 0) {
        // Registered after the editor opened: the lists are read again.
        PreencherListas();
        Mostrar();
    }
    Selecionar(cbCliente, codigo);
    m_precisaGravar = true;
}

bool TfrmCadNFe::ExcluirItemAtual() {
    const QModelIndex i = gradeItens->currentIndex();
    if (!i.isValid() || i.row() >= int(m_nota->Linhas().size())) return false;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Tem certeza que deseja Excluir Item ?"))) return false;
    const int codigo = m_nota->Linhas()[i.row()].CODIGO;
    bool excluiu = false;
    Tentar([&] { excluiu = m_nota->ExcluirLinha(codigo); });
    if (excluiu) m_precisaGravar = true;
    Mostrar();
    return excluiu;
}

bool TfrmCadNFe::Gravar() {
    const TCabecalhoNFe& c = m_nota->Cabecalho();
    if (c.SITUACAO != QLatin1String("1") && c.SITUACAO != QLatin1String("4")) {
        LogAviso(kNFe, QStringLiteral("gravacao recusada"), QStringLiteral("NF-e %1 na situacao %2").arg(c.NUMERO).arg(c.SITUACAO));
        Avisar(QStringLiteral("Nota já emitida"), QStringLiteral("Esta NF-e já foi emitida e não pode ser alterada nem gravada de novo."));
        return false;
    }
    if (!edProduto->text().trimmed().isEmpty()) {
        LogAviso(kNFe, QStringLiteral("gravacao abortada"),
                 QStringLiteral("produto na linha de lancamento sem confirmar: ") + edProduto->text().trimmed());
        Avisar(QStringLiteral("Item sem confirmar"),
               QStringLiteral("O produto \"%1\" está na linha de lançamento, mas ainda não entrou na nota.\n\nTecle Enter "
                              "no preço para lançá-lo, ou apague a linha, e grave de novo.").arg(edProduto->text().trimmed()));
        edProduto->setFocus();
        return false;
    }
    if (m_nota->Linhas().empty()) {
        LogAviso(kNFe, QStringLiteral("gravacao abortada"), QStringLiteral("NF-e sem itens"));
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe os itens da NF-e"));
        return false;
    }
    const QString finalidade = cbFinalidade->currentData().toString();
    if (finalidade != QLatin1String("0") && m_complemento->edReferencia->text().trimmed().isEmpty()) {
        LogAviso(kNFe, QStringLiteral("gravacao abortada"), QStringLiteral("finalidade %1 sem chave referenciada").arg(finalidade));
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe a chave referenciada"));
        return false;
    }
    const bool ok = Tentar([this] {
        LerCabecalhoDaTela();
        m_nota->GravarCabecalho();
        m_nota->Gravar();
    }) && m_complemento->Gravar();
    if (ok) {
        m_precisaGravar = false;
        LogInfo(kNFe, QStringLiteral("gravada"), QStringLiteral("NF-e %1 pronta para transmitir").arg(m_nota->Cabecalho().NUMERO));
    }
    Mostrar();
    return ok;
}

void EnviarEmailNFe(TDados& d, int codigo, QWidget* dono) {
    TConsulta q(d.Conexao, QStringLiteral("select N.NUMERO, N.XML, E.EMAIL, E.FANTASIA, P.EMAIL1, P.RAZAO, P.CNPJ, N.FKEMPRESA "
                                          "from NFE_MASTER N join EMPRESA E on E.CODIGO = N.FKEMPRESA "
                                          "left join PESSOA P on P.CODIGO = N.ID_CLIENTE where N.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return;
    if (q.Campo(2).ComoTexto().trimmed().isEmpty()) {
        Avisar(QStringLiteral("E-mail não cadastrado"), QStringLiteral("Falta o e-mail da empresa, que é o remetente da mensagem. "
                                                                      "Preencha em Cadastros > Empresa antes de enviar."));
        return;
    }
    TFrmEmail janela(d.Conexao, q.Campo(7).ComoInteiro(), dono);
    janela.vNumero = q.Campo(0).ComoTexto();
    janela.vNome = q.Campo(3).ComoTexto().trimmed();
    janela.vTipo = QStringLiteral("NFE");
    janela.eNotaFiscal = true;
    janela.AnexaArquivo = false;
    janela.XmlNota = q.Campo(1).ComoTexto();
    janela.edtEmail->setText(q.Campo(4).ComoTexto().trimmed().toLower());
    janela.EdtAssunto->setText(QStringLiteral("NFE nº") + q.Campo(0).ComoTexto());
    janela.edtMensagem->setPlainText(QStringLiteral("SEGUE EM ANEXO XML CLIENTE ") + q.Campo(5).ComoTexto().trimmed() +
                                     QStringLiteral(" | ") + q.Campo(6).ComoTexto().trimmed());
    janela.exec();
}

QString TfrmCadNFe::Terminal() const { return d.nometerminal.trimmed().isEmpty() ? Getcomputer() : d.nometerminal.trimmed(); }

bool TfrmCadNFe::Espelho() {
    if (m_nota->Inserindo()) {
        Avisar(QStringLiteral("Espelho"), QStringLiteral("Grave a nota (F2) antes de ver o espelho."));
        return false;
    }
    const TCabecalhoNFe& c = m_nota->Cabecalho();
    const bool emitida = c.SITUACAO == QLatin1String("2") || c.SITUACAO == QLatin1String("7");
    if (!emitida) Confirmar(QStringLiteral("NFe"), QStringLiteral("Visualizar Danfe Padrão (clique SIM), Simplificado (clique Não)"));
    return Tentar([&] {
        const TTerminalImpressao t = ImpressaoNFe::LerTerminal(d.Conexao, c.FKEMPRESA, Terminal());
        TConsulta p(d.Conexao, QStringLiteral("select PATHPDF from VENDAS_PARAMETROS where EMPRESA = :E"));
        p.Param("E").ComoInteiro(c.FKEMPRESA);
        p.Abrir();
        if (p.Vazia()) {
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Configure os parametros para emissão da NF-e!"));
            return;
        }
        QString pasta = p.Campo(0).ComoTexto().trimmed();
        if (pasta.isEmpty()) pasta = PastaDoPrograma::Arquivo(QStringLiteral("PDF"));
        m_espelho = EspelhoNFe::Gerar(d, c.CODIGO, pasta);
        if (!m_espelho.isEmpty()) ImpressaoNFe::MostrarOuImprimirPdf(t, m_espelho, true);
    });
}

bool TfrmCadNFe::Imprimir() {
    const TCabecalhoNFe& c = m_nota->Cabecalho();
    const int escolha = Escolher(QStringLiteral("Imprimir a NF-e"), QStringLiteral("Escolha o formato do DANFE desta nota."),
                                 {QStringLiteral("Normal"), QStringLiteral("Simplificado"), QStringLiteral("Fechar")});
    if (escolha != 0 && escolha != 1) return false;
    if (escolha == 0 && c.SITUACAO != QLatin1String("2") && c.SITUACAO != QLatin1String("7")) return false;
    return Tentar([&] {
        TConsulta q(d.Conexao, QStringLiteral("select XML from NFE_MASTER where CODIGO = :C"));
        q.Param("C").ComoInteiro(c.CODIGO);
        q.Abrir();
        ImpressaoNFe::ImprimirNFe(d.Conexao, c.FKEMPRESA, Terminal(), q.Vazia() ? QString() : q.Campo(0).ComoTexto(), c.SITUACAO,
                                  QStringLiteral("NFe"), c.TRIB_FED, c.TRIB_MUN, c.TRIB_EST);
    });
}

bool TfrmCadNFe::Transmitir() {
    if (!btTransmitir->isEnabled()) return false;
    TTransmissaoNFe transmissao(d, m_nota->Cabecalho().CODIGO);
    btTransmitir->setEnabled(false);
    // The note's fiscal kits become their recipe's items before its document is built.
    const bool ok = Tentar([&] {
        m_nota->ExplodirKitsFiscais();
        transmissao.Transmitir();
    });
    m_nota->Recarregar();
    // A contingency note given back to ABERTA is saved before it goes again.
    if (transmissao.PrecisaGravar) m_precisaGravar = true;
    Mostrar();
    if (transmissao.FecharEditor()) done(QDialog::Accepted);
    return ok;
}

void TfrmCadNFe::GerarParcelas() {
    if (m_nota->Inserindo() || m_nota->Linhas().empty()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe os itens da NF-e"));
        return;
    }
    Tentar([this] {
        LerCabecalhoDaTela();
        m_nota->GravarCabecalho();
        for (const TAvisoFatura& a : GerarParcelasNFe(d, *m_nota, edParcelas->value(), chkGerarReceber->isChecked(),
                                                      Relogio::Agora().date()))
            a.erro ? MostrarErro(a.titulo, a.mensagem) : Avisar(a.titulo, a.mensagem);
    });
    Mostrar();
}

void TfrmCadNFe::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Gravar(); return;
    case Qt::Key_F3: Transmitir(); return;
    case Qt::Key_F4:
        if (btImprimir->isEnabled()) Imprimir();
        return;
    case Qt::Key_F6: Importar(); return;
    case Qt::Key_F8: Espelho(); return;
    case Qt::Key_F12: m_entrada->FocarProduto(); return;
    case Qt::Key_F10:
        if (btTransp->isEnabled()) m_complemento->CadastrarTransportadora();
        return;
    case Qt::Key_Delete:
        if (gradeItens->hasFocus()) {
            ExcluirItemAtual();
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCadNFe::OfertarExclusaoAoFechar() {
    if (m_nota->Inserindo() || m_nota->Cabecalho().SITUACAO != QLatin1String("1") || !m_nota->Linhas().empty()) return;
    try {
        if (Confirmar(QStringLiteral("NFe"), QStringLiteral("A NFe está vazia deseja excluir ela?"))) ExcluirNotaVazia(d, *m_nota);
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("oferta de exclusao no fechamento"), MensagemDaExcecao(e));
    }
}

// Every way out (Esc, the close icon, "ESC · Sair") ends here.
void TfrmCadNFe::done(int r) {
    if (!m_fechado) {
        m_fechado = true;
        // What was typed on the smaller tabs of a saved open note is kept.
        if (!m_nota->Inserindo() && m_nota->Cabecalho().SITUACAO == QLatin1String("1")) m_complemento->Gravar();
        OfertarExclusaoAoFechar();
    }
    QDialog::done(r);
}
