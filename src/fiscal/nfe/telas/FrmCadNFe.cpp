#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/EdicaoItemNFe.h"

#include "fiscal/nfe/telas/RotuloNFe.h"
#include "fiscal/nfe/TransmissaoNFe.h"
#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmPesquisaProduto.h"
#include "fiscal/nfe/CabecalhoNFe.h"
#include "registers/telas/FrmCadPessoa.h"
#include "core/data/Rede.h"
#include "fiscal/nfe/AcoesConsoleNFe.h"
#include "fiscal/nfe/EspelhoNFe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/PastaDoPrograma.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/RateioNFe.h"
#include "fiscal/nfe/RegrasItemNFe.h"
#include "fiscal/nfe/telas/AbaImpostosItemNFe.h"
#include "fiscal/nfe/telas/AbaPagamentoNFe.h"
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

QString Moeda(const Decimal& v) { return v.ComEscala(2).ParaTexto().replace('.', ','); }
QString Br3(const Decimal& v) { return v.ComEscala(3).ParaTexto().replace('.', ','); }
// The items grid's columns, in order.
QStringList CamposDaGrade() { return {"ITEM", "ID_PRODUTO", "DESCRICAO", "CFOP", "CST", "QTD", "PRECO", "TOTAL", "ITEM_REF"}; }
// Companies of the Simples Nacional (CRT 1 or 4) see and type the CSOSN.
bool CSOSNNaGrade(const TContextoNFe& c) { return c.CRT == 1 || c.CRT == 4; }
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
    AbrirCadastroDeProduto = [this] {
        LogPasso(kNFe, QStringLiteral("cadastro de produto pela nota (F7)"), QStringLiteral("NF-e %1").arg(m_nota->Cabecalho().NUMERO));
        TFrmCadProduto janela(d, 0, this);
        janela.exec();
    };
    AbrirCadastroDePessoa = [this] {
        TfrmCadPessoa janela(d, 0, this);
        janela.exec();
    };
    PesquisarProdutoNaJanela = [this]() -> std::pair<int, Decimal> {
        TfrmPesquisaProduto pesquisa(d, this);
        pesquisa.Filtro.Empresa = m_nota->Cabecalho().FKEMPRESA;
        pesquisa.Filtro.SoAtivos = true;
        if (pesquisa.exec() != QDialog::Accepted || pesquisa.CodigoEscolhido() <= 0) return {0, Decimal()};
        const auto preco = Decimal::Ler(QString::number(pesquisa.PrecoEscolhido(), 'f', 2));
        return {pesquisa.CodigoEscolhido(), preco ? *preco : Decimal()};
    };
    PreencherListas();
    Mostrar();
    m_complemento->Mostrar();
    m_pagamento->MostrarPagamento(m_nota->Inserindo() ? TPagamentoNFe{} : LerPagamentoNFe(d.Conexao, m_nota->Cabecalho().CODIGO));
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
        g->addWidget(RotuloDoCampoNFe(rotulo, p), linhaG, col, 1, span);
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
    // The national table's long descriptions must not widen the window past the screen.
    cbNatureza->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbNatureza->setMinimumContentsLength(24);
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
    for (QComboBox* c : {cbNatureza, cbFinalidade, cbMovimento, cbIndPag})
        connect(c, &QComboBox::currentIndexChanged, this, marcar);
    connect(cbCliente, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_mostrando) ClienteEscolhido(cbCliente->currentData().toInt());
    });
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
    gradeItens = new TGradeBS(itens);
    gradeItens->setObjectName(QStringLiteral("DBGridEh1"));
    // The grid edits its lines in place; it never opens a new one.
    gradeItens->SetInclusao(false);
    gradeItens->setModel(m_itens);
    connect(m_itens, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (m_mostrando || !i.isValid()) return;
        EditarNaGrade(i.row(), i.column(), m_itens->data(i, Qt::EditRole).toString());
    });
    l->addWidget(gradeItens, 1);
    abas->addTab(itens, QStringLiteral("Itens"));
    TAbaImpostosItemNFe::TLigacoes li;
    li.Salvar = [this] { SalvarItemAtual(); };
    li.Voltar = [this] { VoltarAosItens(); };
    m_impostos = new TAbaImpostosItemNFe(std::move(li), abas);
    abas->addTab(m_impostos, QStringLiteral("Impostos / Outros"));
    m_abasItens = abas;
    connect(abas, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_abasItens->widget(i) == m_impostos) m_impostos->Mostrar(LinhaAtual());
    });

    TAbaPagamentoNFe::TLigacoes lp;
    lp.GerarParcelas = [this] { GerarParcelas(); };
    lp.GerarBoletos = [this](int parcela) { Boletos(parcela, true); };
    lp.ImprimirBoleto = [this](int parcela) { Boletos(parcela, false); };
    lp.Mudou = [this] { m_precisaGravar = true; };
    m_pagamento = new TAbaPagamentoNFe(std::move(lp), abas);
    auto* pagamento = m_pagamento;
    edParcelas = m_pagamento->edParcelas;
    chkGerarReceber = m_pagamento->chkGerarReceber;
    btGerarParcelas = m_pagamento->btGerarParcelas;
    gradeParcelas = m_pagamento->gradeParcelas;
    abas->addTab(pagamento, QStringLiteral("Pagamento"));
    m_complemento = new TAbasComplementoNFe(d, abas, [this] { return m_nota->Inserindo() ? 0 : m_nota->Cabecalho().CODIGO; });
    return abas;
}

QWidget* TfrmCadNFe::MontarRodape() {
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);  // in a layout the bar has no height of its own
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
    btProdutos = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Produtos"),
                                    QStringLiteral("Abre o cadastro de produto para incluir um que ainda não existe"),
                                    [this] { CadastrarProduto(); }, fnNeutro);
    btProdutos->setObjectName(QStringLiteral("btProdutos"));
    btProdutos->setVisible(d.vLiberaProduto);
    btPessoas = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Pessoas"), QStringLiteral("Abre o cadastro de clientes e fornecedores"),
                                   [this] { CadastrarPessoa(); }, fnNeutro);
    btPessoas->setObjectName(QStringLiteral("btPessoas"));
    btPessoas->setVisible(d.vLiberaPessoa);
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
    MostrarSituacao(c);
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
    // Quantity and price go as the text typed over them, so the line rules
    // read (and refuse) what the user wrote.
    const QMap<int, QString> descricoes = m_nota->DescricoesDosProdutos();
    const QMap<int, int> origens = m_nota->ItensDeOrigem();
    for (const TLinhaNFe& l : m_nota->Linhas())
        linhas.push_back({l.ITEM, QString::number(l.ID_PRODUTO), descricoes.value(l.ID_PRODUTO, l.DESCRICAO), l.CFOP,
                          CSOSNNaGrade(m_nota->Contexto()) ? l.CSOSN : l.CST, Br3(l.QTD), Br3(l.PRECO),
                          QVariant::fromValue(l.TOTAL), origens.contains(l.CODIGO) ? QString::number(origens[l.CODIGO]) : QString()});
    m_itens->Definir(CamposDaGrade(),
                     {TTipoCampo::Inteiro, TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Texto,
                      TTipoCampo::Texto, TTipoCampo::Texto, TTipoCampo::Decimal, TTipoCampo::Texto},
                     std::move(linhas));
    // "Item origem" only on a return, where the document asks for it.
    gradeItens->setColumnHidden(int(CamposDaGrade().indexOf("ITEM_REF")), !c.Devolucao());
    const QString titulos[] = {QStringLiteral("Item"), QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), QStringLiteral("CFOP"),
                               CSOSNNaGrade(m_nota->Contexto()) ? QStringLiteral("CSOSN") : QStringLiteral("CST"), QStringLiteral("Qtd."),
                               QString::fromUtf8("Preço"), QStringLiteral("Total"), QStringLiteral("Item origem")};
    for (int i = 0; i < CamposDaGrade().size(); ++i) gradeItens->ColunaDoCampo(CamposDaGrade()[i])->SetTitulo(titulos[i]);
    for (const char* campo : {"ITEM", "DESCRICAO", "TOTAL"}) gradeItens->ColunaDoCampo(campo)->SomenteLeitura = true;
    for (const char* campo : {"QTD", "PRECO"}) gradeItens->ColunaDoCampo(campo)->SetAlinhamento(Qt::AlignRight | Qt::AlignVCenter);
    m_pagamento->MostrarParcelas(m_nota->Inserindo() ? std::vector<TParcelaNFe>{} : ParcelasDaNota(d.Conexao, c.CODIGO), c.TOTAL);
    AplicarTravas(c);
    m_mostrando = false;
}

namespace {
// The pill's colour for each situation ('1' … '7'); grey for anything else.
QString CorDaSituacao(const QString& situacao) {
    static const QStringList cores{"#0D6EFD", "#198754", "#DC3545", "#B98900", "#6C757D", "#DC3545", "#B98900"};
    const int i = situacao.trimmed().toInt();
    return i >= 1 && i <= 7 ? cores[i - 1] : QStringLiteral("#6C757D");
}
}  // namespace

void TfrmCadNFe::MostrarSituacao(const TCabecalhoNFe& c) {
    const bool editavel = c.SITUACAO == QLatin1String("1") || c.SITUACAO == QLatin1String("4");
    setWindowTitle(c.SITUACAO == QLatin1String("7") ? QStringLiteral("Emissão de NFe - EM CONTINGÊNCIA") : QStringLiteral("Emissão de NFe"));
    const QString cor = CorDaSituacao(c.SITUACAO);
    lblSituacao->setText(TextoSituacaoNFe(c.SITUACAO));
    lblSituacao->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 2px 10px;")
                                   .arg(cor, CorEmTexto(CorDeTextoSobre(DeQColor(QColor(cor))))));
    QString linha;
    if (editavel && !m_precisaGravar && m_gravadaEm.isValid())
        linha = QStringLiteral("<b style='color:#198754'>Gravada às %1   ·   pronta para transmitir (F3)</b>")
                    .arg(m_gravadaEm.toString(QStringLiteral("hh:mm")));
    else if (c.CHAVE.isEmpty())
        linha = QStringLiteral("Sem chave de acesso: a nota ainda não foi transmitida");
    else if (!c.PROTOCOLO.isEmpty())
        linha = QStringLiteral("Chave %1   ·   Protocolo %2").arg(c.CHAVE, c.PROTOCOLO);
    else
        linha = QStringLiteral("Chave ") + c.CHAVE;
    lblStatus->setText(linha);
}

// What can change follows the situation: an open note ('1') everything, a
// note in duplicity ('4') only its save and send, any other nothing.
void TfrmCadNFe::AplicarTravas(const TCabecalhoNFe& c) {
    const bool aberta = c.SITUACAO == QLatin1String("1");
    const bool editavel = aberta || c.SITUACAO == QLatin1String("4");
    const bool emitida = c.SITUACAO == QLatin1String("2") || c.SITUACAO == QLatin1String("7");
    const bool contingencia = c.SITUACAO == QLatin1String("7");
    for (QWidget* w : std::initializer_list<QWidget*>{cbCliente, btProcurarCliente, cbNatureza, cbFinalidade, cbMovimento,
                                                      cbIndPag, chkConsumidorFinal, edDesconto, edPCem, edFrete, m_entrada})
        if (w) w->setEnabled(aberta);
    m_pagamento->SetEditavel(aberta);
    m_impostos->SetEditavel(aberta);
    m_itens->SetSomenteLeitura(!aberta);
    gradeItens->SetSomenteLeitura(!aberta);
    btGravar->setEnabled(editavel);
    btImportar->setEnabled(aberta);
    // A note issued in contingency is sent later from here as well.
    btTransmitir->setEnabled((editavel && !m_precisaGravar) || contingencia);
    btEspelho->setEnabled((editavel && !m_precisaGravar && !m_nota->Inserindo()) || emitida);
    btImprimir->setEnabled(emitida);
    if (m_complemento) m_complemento->SetEditavel(aberta);
    if (btTransp) btTransp->setEnabled(aberta);
}

void TfrmCadNFe::LerCabecalhoDaTela() {
    TCabecalhoNFe& c = m_nota->Cabecalho();
    c.ID_CLIENTE = cbCliente->currentData().toInt();
    c.CFOP = cbNatureza->currentData().toInt();
    c.FINALIDADE = cbFinalidade->currentData().toString();
    c.MOVIMENTO = cbMovimento->currentData().toString();
    c.INDPAG = cbIndPag->currentData().toInt();
    c.CONSUMIDOR_FINAL = chkConsumidorFinal->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    c.DESCONTO = ValorDoCabecalhoNFe(edDesconto->text(), QStringLiteral("O desconto"));
    c.FRETE = ValorDoCabecalhoNFe(edFrete->text(), QStringLiteral("O frete"));
}

bool TfrmCadNFe::Tentar(const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const ENumeracaoAtrasada& e) {
        Avisar(QString::fromUtf8("Numeração da série atrasada"), QString::fromUtf8(e.what()));
        return false;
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
    // Imported lines take the note's nature unless the products bring their own.
    if (!Tentar([this] { LerCabecalhoDaTela(); })) return;
    if (!m_nota->Contexto().PuxaCFOPProduto && m_nota->Cabecalho().CFOP <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe a natureza da operação."), {}, OndeAtivarCFOP());
        return;
    }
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
        if (NaturezaPelosItens(d, *m_nota) && cbNatureza->findData(m_nota->Cabecalho().CFOP) < 0) PreencherListas();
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
    ClienteEscolhido(codigo);
}

void TfrmCadNFe::ClienteEscolhido(int codigo) {
    Tentar([&] {
        LerCabecalhoDaTela();
        TrocarClienteDaNota(d, *m_nota, codigo);
    });
    m_precisaGravar = true;
    if (cbNatureza->findData(m_nota->Cabecalho().CFOP) < 0) PreencherListas();
    Mostrar();
}

void TfrmCadNFe::CadastroRapido(TBotaoBS* botao, const QString& semServidor, const std::function<void()>& abrir) {
    if (!botao->isVisible() || !botao->isEnabled()) return;
    if (d.NaCopia()) {
        Avisar(QStringLiteral("Sem o servidor"), semServidor);
        return;
    }
    botao->setEnabled(false);
    Tentar(abrir);
    botao->setEnabled(true);
    // What was registered meanwhile is offered at once.
    Tentar([this] { LerCabecalhoDaTela(); });
    PreencherListas();
    m_entrada->RelerConfig();
    Mostrar();
}

void TfrmCadNFe::CadastrarProduto() {
    CadastroRapido(btProdutos,
                   QStringLiteral("Sem o servidor não dá para cadastrar produto: a NF-e sai com os produtos que já estão no cadastro."),
                   AbrirCadastroDeProduto);
}

void TfrmCadNFe::CadastrarPessoa() {
    CadastroRapido(btPessoas,
                   QStringLiteral("Sem o servidor não dá para cadastrar cliente: a NF-e sai para um cliente que já está no cadastro."),
                   AbrirCadastroDePessoa);
}

void TfrmCadNFe::PesquisarProduto() {
    if (m_nota->Cabecalho().SITUACAO != QLatin1String("1")) return;
    const auto [codigo, preco] = PesquisarProdutoNaJanela();
    if (codigo > 0) m_entrada->LancarEscolhido(codigo, preco);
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
    }) && m_complemento->Gravar() && GravarPagamento();
    if (ok) {
        m_precisaGravar = false;
        m_gravadaEm = Relogio::Agora();
        LogInfo(kNFe, QStringLiteral("gravada"), QStringLiteral("NF-e %1 pronta para transmitir").arg(m_nota->Cabecalho().NUMERO));
    }
    Mostrar();
    return ok;
}

void EnviarEmailNFe(TDados& d, int codigo, QWidget* dono) {
    const TEmailDaNFe n = EmailDaNFe(d, codigo);
    if (!n.existe) return;
    if (n.emailEmpresa.isEmpty()) {
        Avisar(QStringLiteral("E-mail não cadastrado"), QStringLiteral("Falta o e-mail da empresa, que é o remetente da mensagem. "
                                                                      "Preencha em Cadastros > Empresa antes de enviar."));
        return;
    }
    TFrmEmail janela(d.Conexao, n.empresa, dono);
    janela.vNumero = n.numero;
    janela.vNome = n.fantasia;
    janela.vTipo = QStringLiteral("NFE");
    janela.eNotaFiscal = true;
    janela.AnexaArquivo = false;
    janela.XmlNota = n.xml;
    janela.edtEmail->setText(n.emailCliente.toLower());
    janela.EdtAssunto->setText(QStringLiteral("NFE nº") + n.numero);
    janela.edtMensagem->setPlainText(QStringLiteral("SEGUE EM ANEXO XML CLIENTE ") + n.razao + QStringLiteral(" | ") + n.cnpj);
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
    const bool simplificado =
        !emitida && !Confirmar(QStringLiteral("NFe"), QStringLiteral("Visualizar Danfe Padrão (clique SIM), Simplificado (clique Não)"));
    return Tentar([&] {
        const TTerminalImpressao t = ImpressaoNFe::LerTerminal(d.Conexao, c.FKEMPRESA, Terminal());
        const QString pasta = EspelhoNFe::PastaDoEspelho(d, c.FKEMPRESA);
        if (pasta.isEmpty()) {
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Configure os parametros para emissão da NF-e!"));
            return;
        }
        m_espelho = EspelhoNFe::Gerar(d, c.CODIGO, pasta, simplificado);
        if (!m_espelho.isEmpty()) ImpressaoNFe::MostrarOuImprimirPdf(t, m_espelho, true);
    });
}

bool TfrmCadNFe::Imprimir() {
    // The normal DANFE only of a note sent or issued in contingency; the
    // simplified one of any stored XML.
    btImprimir->setEnabled(false);
    const bool ok = AcoesConsoleNFe::EscolherEImprimir(d, m_nota->Cabecalho().CODIGO, QStringLiteral("Escolha o formato do DANFE desta nota."),
                                                       {QStringLiteral("2"), QStringLiteral("7")});
    Mostrar();
    return ok;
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
    m_transmissaoRecusada = transmissao.TransmissaoRecusada;
    m_nota->Recarregar();
    // A contingency note given back to ABERTA is saved before it goes again.
    if (transmissao.PrecisaGravar) m_precisaGravar = true;
    Mostrar();
    if (transmissao.FecharEditor()) done(QDialog::Accepted);
    return ok;
}

const TLinhaNFe* TfrmCadNFe::LinhaAtual() const {
    const int linha = gradeItens->currentIndex().row();
    return linha >= 0 && linha < int(m_nota->Linhas().size()) ? &m_nota->Linhas()[linha] : nullptr;
}

// The line with what was typed, its taxes recomputed by the line rules; the
// list shown again on the same line either way.
bool TfrmCadNFe::GravarLinhaEditada(const TLinhaNFe& antes, const std::function<TLinhaNFe()>& nova) {
    const int linha = gradeItens->currentIndex().row();
    const bool ok = Tentar([&] {
        TLinhaNFe l = nova();
        m_precisaGravar = true;
        m_nota->GravarLinha(l, EdicaoDaLinha(antes));
    });
    Mostrar();
    if (linha >= 0 && linha < m_itens->rowCount()) gradeItens->setCurrentIndex(m_itens->index(linha, 0));
    return ok;
}

bool TfrmCadNFe::EditarNaGrade(int linha, int coluna, const QString& texto) {
    if (m_nota->Cabecalho().SITUACAO != QLatin1String("1") || linha < 0 || linha >= int(m_nota->Linhas().size())) return false;
    const TLinhaNFe antes = m_nota->Linhas()[size_t(linha)];
    TEdicaoItemNFe e = EdicaoDoItemNFe(antes);
    const QString campo = CamposDaGrade().value(coluna);
    gradeItens->setCurrentIndex(m_itens->index(linha, 0));
    if (campo == QLatin1String("ITEM_REF")) {
        const bool ok = Tentar([&] { m_nota->GravarItemDeOrigem(antes.CODIGO, texto); });
        Mostrar();
        return ok;
    }
    if (campo == QLatin1String("ID_PRODUTO"))
        return GravarLinhaEditada(antes, [&] { return m_nota->LinhaComProdutoDigitado(antes, texto); });
    if (campo == QLatin1String("QTD")) e.QTD = texto;
    else if (campo == QLatin1String("PRECO")) e.PRECO = texto;
    else if (campo == QLatin1String("CFOP")) e.CFOP = texto;
    else if (campo == QLatin1String("CST")) (CSOSNNaGrade(m_nota->Contexto()) ? e.CSOSN : e.CST) = texto;
    else return false;
    return GravarLinhaEditada(antes, [&] { return AplicarEdicaoDoItemNFe(antes, e); });
}

// "Salvar alterações": the line with what was typed, then back to the list.
bool TfrmCadNFe::SalvarItemAtual() {
    const TLinhaNFe* atual = LinhaAtual();
    if (!atual || m_nota->Cabecalho().SITUACAO != QLatin1String("1")) return false;
    const TEdicaoItemNFe e = m_impostos->Ler();
    const bool ok = GravarLinhaEditada(*atual, [&] { return AplicarEdicaoDoItemNFe(*atual, e); });
    if (ok) m_abasItens->setCurrentIndex(0);
    else m_impostos->Mostrar(LinhaAtual());
    return ok;
}

void TfrmCadNFe::VoltarAosItens() {
    if (m_itens->rowCount() > 0) gradeItens->setCurrentIndex(m_itens->index(m_itens->rowCount() - 1, 0));
    m_abasItens->setCurrentIndex(0);
    if (m_entrada->isEnabled()) m_entrada->FocarProduto();
}

bool TfrmCadNFe::GravarPagamento() {
    if (m_nota->Inserindo()) return true;
    return Tentar([this] { GravarPagamentoNFe(d, m_nota->Cabecalho().CODIGO, m_pagamento->LerPagamento()); });
}

// "Boletos", "Gerar Boleto" and "Imprimir Boleto": the boleto module's; it
// needs the bank and the server.
void TfrmCadNFe::Boletos(int parcela, bool gerar) {
    if (m_nota->Inserindo()) return;
    if (d.NaCopia()) {
        Avisar(QStringLiteral("Sem o servidor"), QStringLiteral("Sem o servidor o boleto não se gera: ele precisa do banco e do "
                                                             "servidor. Gere pela nota quando o servidor voltar."));
        return;
    }
    if (!BoletosNFe().Existe()) {
        Avisar(QStringLiteral("Boleto"), QStringLiteral("Este programa está sem o módulo de boletos: as parcelas ficam sem boleto e "
                                                     "a cobrança sai pelo banco."));
        return;
    }
    Tentar([&] {
        gerar ? BoletosNFe().GerarBoletosDaFatura(d, m_nota->Cabecalho().CODIGO, parcela) : BoletosNFe().ImprimirBoletoDaFatura(d, parcela);
    });
    Mostrar();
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
    case Qt::Key_F5: PesquisarProduto(); return;
    case Qt::Key_F6:
        if (btImportar->isEnabled()) Importar();
        return;
    case Qt::Key_F7: CadastrarProduto(); return;
    case Qt::Key_F8:
        if (btEspelho->isEnabled()) Espelho();
        return;
    case Qt::Key_F9: CadastrarPessoa(); return;
    case Qt::Key_F12:
        if (m_entrada->isEnabled()) m_entrada->FocarProduto();
        return;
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

// A note the authority refused keeps its number; closing offers to delete it
// (the number back to the counter, or voided) with its stock given back.
bool TfrmCadNFe::OfertarExclusaoDaRecusada() {
    const TCabecalhoNFe& c = m_nota->Cabecalho();
    if (!m_transmissaoRecusada || m_nota->Inserindo() || c.SITUACAO != QLatin1String("1") || m_nota->Linhas().empty())
        return false;
    const QString numero = QString::number(c.NUMERO);
    try {
        const bool excluir = Confirmar(
            QStringLiteral("NF-e não aceita"),
            QStringLiteral("A transmissão da NF-e número ") + numero +
                QStringLiteral(" não foi aceita e ela continua ABERTA, com o número já consumido.\n\nExcluir esta NF-e e "
                               "devolver o número?\nSe ele ainda for o último da série, volta ao contador e a próxima nota o "
                               "reaproveita; se a série já avançou, será oferecida a inutilização na Sefaz. Os itens são "
                               "excluídos junto e o estoque que a nota baixou volta.\nPara corrigir e transmitir depois, "
                               "mantenha a nota aberta."),
            {}, {}, QStringLiteral("Excluir"), QStringLiteral("Manter aberta"), true);
        if (!excluir) {
            LogInfo(kNFe, QStringLiteral("nota recusada mantida aberta"), QStringLiteral("numero %1 (operador nao quis excluir)").arg(numero));
            return true;
        }
        LogPasso(kNFe, QStringLiteral("excluir nota recusada pelo funil"), QStringLiteral("numero %1 serie %2").arg(numero, c.SERIE));
        TdmNFe dm(d);
        int devolvidos = 0;
        if (ExcluirNotaAbertaDevolvendoEstoque(d, dm, c.CODIGO, &devolvidos) != enMantidaAberta)
            LogInfo(kNFe, QStringLiteral("estoque da nota recusada devolvido"), QStringLiteral("numero %1 itens=%2").arg(numero).arg(devolvidos));
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("oferta de exclusao no fechamento"), MensagemDaExcecao(e));
    }
    return true;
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
        if (!m_nota->Inserindo() && m_nota->Cabecalho().SITUACAO == QLatin1String("1")) {
            m_complemento->Gravar();
            GravarPagamento();
        }
        if (!OfertarExclusaoDaRecusada()) OfertarExclusaoAoFechar();
    }
    QDialog::done(r);
}
