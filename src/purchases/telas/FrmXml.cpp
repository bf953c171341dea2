#include "purchases/telas/FrmXml.h"

#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmCadastroSimples.h"
#include "core/data/ItensMenu.h"
#include "purchases/entrada/CadastroDaNota.h"
#include "purchases/telas/FrmGradeEntrada.h"
#include "catalog/telas/FrmPesquisaProduto.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/FinalizacaoXml.h"
#include "purchases/entrada/TextosCompras.h"
#include "purchases/telas/FrmCadCompra.h"
#include "purchases/telas/ModeloLinhas.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace LinhaDoBanco;

namespace {
const QString kArea = QStringLiteral("Compras");
const QString kAtencao = QString::fromUtf8("Atenção");
}  // namespace

TFrmXml::TFrmXml(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("FrmXml"));
    setWindowTitle(QStringLiteral("Importar XML"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1340, 700);
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("XML da nota"), QString(), QStringLiteral("Xml (*.xml *.Xml *.XML);;Todos (*)"),
                                            nullptr, QFileDialog::DontUseNativeDialog);
    };
    PesquisarProduto = [this](const QString& descricao) {
        TfrmPesquisaProduto p(m_dados, this);
        p.Filtro.Texto = descricao.left(40);
        p.exec();
        return p.CodigoEscolhido();
    };
    AbrirCadastroProduto = [this](const TProdutoEmEdicao& proposto) {
        TFrmCadProduto cadastro(m_dados, 0, this);
        cadastro.Carregar(proposto);
        cadastro.exec();
        return cadastro.CodigoGravado();
    };
    EscolherGrade = [this](int produto) { return TFrmGradeEntrada::EscolherGrade(m_dados, produto, this); };
    AbrirProduto = [this](int produto) {
        TFrmCadProduto cadastro(m_dados, produto, this);
        cadastro.exec();
    };
    AbrirGrupos = [this] {
        TFrmCadastroSimples grupos(m_dados, TTipoCadastro::Grupo, QString(ItemMenu::MnGrupo), this);
        grupos.exec();
    };
    AbrirLancamento = [this](int compra) {
        TfrmCadCompra c(m_dados, compra, false, this);
        c.exec();
    };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Confira o vínculo, o fator de embalagem e o preço de cada item antes de finalizar a entrada.")));
    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(16, 8, 16, 4);
    lbFornecedor = Nomeado(new QLabel(this), "lbFornecedor");
    lbFornecedor->setFont(FonteDoTexto(12, true));
    lbItens = Nomeado(new QLabel(this), "lbItens");
    lbSemVinculo = Nomeado(new QLabel(this), "lbSemVinculo");
    lbTotal = Nomeado(new QLabel(this), "lbTotal");
    edCfop = Nomeado(new QLineEdit(this), "cbCfopNota");
    edCfop->setMaxLength(4);
    edCfop->setFixedWidth(70);
    connect(edCfop, &QLineEdit::editingFinished, this, [this] {
        if (ConferenciaXml::Master(m_dados).isEmpty()) return;
        const TRecusa r = ConferenciaXml::AlterarMaster(m_dados, QStringLiteral("CFOP"), edCfop->text());
        if (!r.Vazia()) MostrarRecusa(r);
    });
    topo->addWidget(lbFornecedor, 1);
    topo->addWidget(new QLabel(QStringLiteral("CFOP"), this));
    topo->addWidget(edCfop);
    topo->addSpacing(16);
    for (QLabel* l : {lbItens, lbSemVinculo, lbTotal}) {
        l->setFont(FonteDoTexto(12, true));
        topo->addWidget(l);
        topo->addSpacing(16);
    }
    caixa->addLayout(topo);
    m_modelo = new TModeloLinhas({{QStringLiteral("ID_PRODUTO_LOC"), QString::fromUtf8("Código")},
                                  {QStringLiteral("DESCRICAO_LOCAL"), QString::fromUtf8("Descrição"), -1, true},
                                  {QStringLiteral("FK_GRUPO"), QStringLiteral("Grupo")},
                                  {QStringLiteral("EMBALAGEM"), QStringLiteral("Emb."), 2},
                                  {QStringLiteral("QUANT_S"), QStringLiteral("Unid."), 2, true},
                                  {QStringLiteral("QTD_TOTAL"), QStringLiteral("Total"), 2},
                                  {QStringLiteral("UND_S"), QStringLiteral("Un")},
                                  {QStringLiteral("PRECO_S"), QStringLiteral("Custo Nota"), 2, true},
                                  {QStringLiteral("PR_MARGEM"), QStringLiteral("% Enc."), 2, true},
                                  {QStringLiteral("PRECO_CUSTO"), QStringLiteral("Custo Final"), 2},
                                  {QStringLiteral("PR_ANTERIOR"), QStringLiteral("Custo Atual"), 2},
                                  {QStringLiteral("PR_SUGESTAO"), QStringLiteral("% Lucro"), 2, true},
                                  {QStringLiteral("PR_VENDA"), QStringLiteral("Venda Novo"), 2, true},
                                  {QStringLiteral("PR_VENDA_ANTERIOR"), QStringLiteral("Venda Atual"), 2},
                                  {QStringLiteral("CFOP"), QStringLiteral("CFOP"), -1, true}},
                                 this);
    m_modelo->AoEditar = [this](const TLinha& l, const QString& campo, const QVariant& v) {
        const TRecusa r = ConferenciaXml::AlterarLinha(m_dados, Int(l, "CODIGO"), campo, v);
        if (r.Vazia() && (campo == QLatin1String("PR_SUGESTAO") || campo == QLatin1String("PR_MARGEM")))
            QTimer::singleShot(0, this, [this, campo, v] { PerguntarAplicarATodos(campo, v); });
        return r;
    };
    m_modelo->DepoisDeEditar = [this] { QTimer::singleShot(0, this, [this] { Atualizar(); }); };
    m_modelo->CoresDaLinha = [this](int linha) -> QPair<QColor, QColor> {
        if (linha < 0 || linha >= m_cores.size() || (grade && grade->currentIndex().row() == linha)) return {};
        return {QColor(m_cores[linha].Fundo), QColor(m_cores[linha].Texto)};
    };
    grade = Nomeado(new TGradeBS(this), "DBGridEh1");
    grade->setModel(m_modelo);
    grade->SetTextoVazio(QStringLiteral("Nenhum item: busque o XML da nota (F2)"));
    // A double-click on a column the operator does not type in opens the linked product.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!(m_modelo->flags(i) & Qt::ItemIsEditable)) AbrirProdutoDaLinha();
    });
    caixa->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(16, 4, 16, 4);
    cbGrupo = Nomeado(new QComboBox(this), "cbGrupo");
    cbGrupo->setMinimumWidth(220);
    for (const auto& [codigo, nome] : ConferenciaXml::GruposDaEmpresa(dados)) cbGrupo->addItem(nome, codigo);
    // The line's buttons sit on a bar of their own, above the window's keys.
    auto* barraDaLinha = CriarRodape(this);
    barraDaLinha->setFixedHeight(56);
    auto botaoDaLinha = [barraDaLinha](const char* nome, const QString& legenda, const QString& dica, std::function<void()> f, TFuncaoBotao fn) {
        TBotaoBS* b = CriarBotaoDaFuncao(barraDaLinha, legenda, dica, std::move(f), fn);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    linha->addWidget(new QLabel(QStringLiteral("Grupo"), this));
    linha->addWidget(cbGrupo);
    linha->addStretch();
    botaoDaLinha("btGrupoNaLinha", QStringLiteral("Aplicar grupo"), QString::fromUtf8("Põe o grupo escolhido ao lado na linha selecionada"),
                 [this] { AplicarGrupo(); }, fnEditar);
    botaoDaLinha("btnLoc", QStringLiteral("Pesquisar"), QStringLiteral("Procura no cadastro o produto desta linha e vincula"),
                 [this] { Vincular(); }, fnConsultar);
    botaoDaLinha("btnCadastrar", QStringLiteral("Cadastrar"), QStringLiteral("Cadastra um produto novo com os dados desta linha"),
                 [this] { Cadastrar(); }, fnNovo);
    botaoDaLinha("btnCadastrarTodos", QStringLiteral("Cad. Todos"), QString::fromUtf8("Cadastra de uma vez todos os itens que ainda estão sem produto"),
                 [this] { CadastrarTodos(); }, fnNovo);
    botaoDaLinha("btnDesvincular", QStringLiteral("Desvincular"), QStringLiteral("Solta o produto desta linha"), [this] { Desvincular(); },
                 fnCancelar);
    botaoDaLinha("btnDesvincularTodos", QString::fromUtf8("Desv. Todos"), QStringLiteral("Solta o produto de TODAS as linhas da nota"),
                 [this] { DesvincularTodos(); }, fnCancelar);
    botaoDaLinha("btnGrupo", QStringLiteral("Grupo"), QStringLiteral("Abre o cadastro de grupos, para o produto novo ter onde entrar"),
                 [this] { AbrirCadastroDeGrupos(); }, fnEditar);
    caixa->addLayout(linha);
    caixa->addWidget(barraDaLinha);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    cxImportar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Buscar XML"), QStringLiteral("Abre o arquivo XML da nota que está no computador"),
                                    [this] { Importar(); }, fnNovo);
    cxImportar->setObjectName(QStringLiteral("cxImportar"));
    cxFinalizar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Finalizar"), QString::fromUtf8("Grava a compra: estoque, custo, preço e contas a pagar"),
                                     [this] { Finalizar(); }, fnGravar);
    cxFinalizar->setObjectName(QStringLiteral("cxFinalizar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a tela; a nota fica em conferência"), [this] { reject(); }, fnSair);
    caixa->addWidget(barra);
    Atualizar();
}

int TFrmXml::LinhaAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? Int(m_modelo->Linha(i.row()), "CODIGO") : 0;
}

void TFrmXml::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_abriu) return;
    m_abriu = true;
    LogPasso(kArea, QStringLiteral("abrindo a tela"));
    Atualizar();
    LogPasso(kArea, QStringLiteral("colunas ajustadas"));
    ConferenciaXml::SoltarVinculosOrfaos(m_dados);
    m_produtosCriados.clear();
    m_margemDaNota = 0;
    m_descricaoRecusada = m_descricaoAceita = false;
    LogPasso(kArea, QStringLiteral("carregando o vocabulario de embalagem"));
    CadastroDaNota::CarregarVocabularioEmbalagem(m_dados);
    Atualizar();
    LogPasso(kArea, QStringLiteral("tela pronta"));
    if (ImportarAoAbrir) QTimer::singleShot(0, this, [this] { Importar(); });
}

void TFrmXml::Atualizar() {
    const int atual = grade->currentIndex().row();
    const TLinha m = ConferenciaXml::Master(m_dados);
    const QList<TLinha> linhas = ConferenciaXml::Linhas(m_dados);
    m_cores = ConferenciaXml::CoresDasLinhas(m_dados, linhas);
    m_modelo->Carregar(linhas);
    int semVinculo = 0;
    for (const TLinha& l : linhas)
        if (Int(l, "ID_PRODUTO_LOC") <= 0) ++semVinculo;
    lbFornecedor->setText(m.isEmpty() ? QString::fromUtf8("Nenhuma nota em conferência")
                                      : QStringLiteral("Nota %1 · série %2").arg(Txt(m, "NOTA_FISCAL"), Txt(m, "SERIE")));
    lbItens->setText(QStringLiteral("ITENS %1").arg(linhas.size()));
    lbSemVinculo->setText(QString::fromUtf8("SEM VÍNCULO %1").arg(semVinculo));
    lbSemVinculo->setStyleSheet(semVinculo == 0 ? QStringLiteral("color: #198754;") : QStringLiteral("color: #DC3545;"));
    lbTotal->setText(QStringLiteral("TOTAL DA NOTA ") + TextosCompras::FormatarReais(Dec(m, "TOTAL").Arredondado(2)));
    edCfop->setText(Txt(m, "CFOP"));
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(qBound(0, atual, m_modelo->rowCount() - 1), 1));
}

void TFrmXml::Importar() {
    if (!ConferenciaXml::Master(m_dados).isEmpty() && !Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Deseja Importar Novo XML?")))
        return;
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty()) return;
    cxImportar->setEnabled(false);
    auto volta = qScopeGuard([this] {
        cxImportar->setEnabled(true);
        Atualizar();
    });
    TNotaDoFornecedor nota;
    try {
        // The note is checked whole before the staging is replaced.
        nota = LeitorNFeCompra::LerArquivo(arquivo, ConferenciaXml::RegrasDaEmpresa(m_dados));
    } catch (const ErroNotaDoFornecedor& e) {
        if (e.Titulo() == QString::fromUtf8("Esta nota não é uma compra"))
            LogAviso(kArea, QStringLiteral("XML recusado: a nota nao e compra"), e.Detalhe());
        if (e.Detalhe().isEmpty() || e.Titulo() == QString::fromUtf8("Esta nota não é uma compra")) Avisar(e.Titulo(), e.Mensagem());
        else MostrarErro(e.Titulo(), e.Mensagem(), LinhasDe(e.Detalhe()));
        return;
    }
    const TResultadoImportacao r = ConferenciaXml::Importar(m_dados, nota);
    m_produtosCriados.clear();
    m_margemDaNota = 0;
    m_descricaoRecusada = m_descricaoAceita = false;
    Atualizar();
    ConferenciaXml::ConfirmarVinculosPorDescricao(m_dados, r);
    if (r.PorBarra > 0)
        Informar(TextosCompras::TituloItensVinculados(), TextosCompras::TextoItensVinculados(r.PorBarra, 0), r.ListaVinculos,
                 TextosCompras::NotaDesvincular());
    if (r.BonificacaoItens > 0) Avisar(TextosCompras::TituloBonificacaoNaNota(), TextosCompras::TextoBonificacaoNaNota(r.BonificacaoItens, r.BonificacaoValor));
    if (r.Exatos + r.Sugeridos + r.SemFator > 0)
        Informar(TextosCompras::TituloConversaoEmbalagem(), TextosCompras::TextoConversaoEmbalagem(r.Exatos, r.Sugeridos, r.SemFator),
                 r.ListaFator, QString::fromUtf8("O que você confirmar fica gravado para este fornecedor — a próxima nota já vem convertida."));
    LimparDescricoes();
}

void TFrmXml::Vincular() {
    const int linha = LinhaAtual();
    if (linha <= 0) return;
    const TLinha l = m_modelo->Linha(grade->currentIndex().row());
    if (Int(l, "ID_PRODUTO_LOC") > 0) return (void)Avisar(kAtencao, QString::fromUtf8("Este item já está vinculado a um produto."));
    const int produto = PesquisarProduto(Txt(l, "DESCRICAO_FORNECEDOR"));
    if (produto <= 0) return;
    const TRecusa r = ConferenciaXml::VincularLinhaAoProduto(m_dados, linha, produto);
    if (!r.Vazia()) MostrarRecusa(r);
    else CadastroDaNota::DefinirGradeDaLinha(m_dados, linha, EscolherGrade(produto));
    Atualizar();
}

void TFrmXml::Cadastrar() {
    const int linha = LinhaAtual();
    if (linha <= 0) return;
    const TLinha l = m_modelo->Linha(grade->currentIndex().row());
    if (Int(l, "ID_PRODUTO_LOC") > 0) return (void)Avisar(kAtencao, QString::fromUtf8("Este item já está vinculado a um produto."));
    if (const int existente = ConferenciaXml::ProdutoJaCadastrado(m_dados, linha); existente > 0 &&
        Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Já existe produtos com este código de barras. Deseja Vincular a ele?"))) {
        if (const TRecusa r = ConferenciaXml::VincularLinhaAoProduto(m_dados, linha, existente); !r.Vazia()) MostrarRecusa(r);
        return Atualizar();
    }
    if (const TRecusa r = ConferenciaXml::PodeCadastrar(m_dados, linha); !r.Vazia()) return MostrarRecusa(r);
    // The register opens on the proposed product; the operator completes and saves it.
    if (const int produto = AbrirCadastroProduto(ConferenciaXml::ProdutoDaLinha(m_dados, linha)); produto > 0) {
        const TRecusa r = ConferenciaXml::VincularLinhaAoProduto(m_dados, linha, produto);
        if (!r.Vazia()) {
            MostrarRecusa(r);
        } else {
            m_produtosCriados << produto;
            CadastroDaNota::DefinirGradeDaLinha(m_dados, linha, EscolherGrade(produto));
            // The price the operator typed in the register wins over the line's.
            ConferenciaXml::TrazerPrecoDoCadastro(m_dados, linha, produto);
        }
    }
    Atualizar();
    if (m_modelo->rowCount() > grade->currentIndex().row() + 1) grade->setCurrentIndex(m_modelo->index(grade->currentIndex().row() + 1, 1));
}

void TFrmXml::Desvincular() {
    const int linha = LinhaAtual();
    if (linha <= 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza de que deseja desvincular os produtos desta nota"))) return;
    if (const TRecusa r = ConferenciaXml::DesvincularLinha(m_dados, linha); !r.Vazia()) MostrarRecusa(r);
    Atualizar();
}

void TFrmXml::DesvincularTodos() {
    if (ConferenciaXml::Linhas(m_dados).isEmpty()) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza de que deseja desvincular os produtos desta nota"))) return;
    TRecusa r;
    ConferenciaXml::DesvincularTodas(m_dados, &r);
    if (!r.Vazia()) MostrarRecusa(r);
    Atualizar();
}

void TFrmXml::AbrirProdutoDaLinha() {
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= m_modelo->rowCount()) return;
    const int produto = Int(m_modelo->Linha(i.row()), "ID_PRODUTO_LOC");
    if (produto <= 0) return;
    if (!m_dados.vLiberaProduto)
        return (void)Avisar(QString::fromUtf8("Permissão negada"), QString::fromUtf8("Seu usuário não tem permissão para alterar o cadastro de produtos."));
    AbrirProduto(produto);
    Atualizar();
}

void TFrmXml::AbrirCadastroDeGrupos() {
    AbrirGrupos();
    RecarregarGrupos();
}

void TFrmXml::RecarregarGrupos() {
    const QVariant atual = cbGrupo->currentData();
    cbGrupo->clear();
    for (const auto& [codigo, nome] : ConferenciaXml::GruposDaEmpresa(m_dados)) cbGrupo->addItem(nome, codigo);
    if (const int i = cbGrupo->findData(atual); i >= 0) cbGrupo->setCurrentIndex(i);
}

void TFrmXml::PerguntarAplicarATodos(const QString& campo, const QVariant& valor) {
    const std::optional<Decimal> v = LerValorDigitado(valor.toString());
    const int linhas = m_modelo->rowCount();
    if (!v || !(*v > Decimal()) || linhas <= 1) return;
    const QString nome = campo == QLatin1String("PR_SUGESTAO") ? QStringLiteral("margem de lucro") : QStringLiteral("percentual de encargos");
    if (!Confirmar(TextosCompras::TituloAplicarATodos(), TextosCompras::TextoAplicarATodos(nome, linhas, *v), {}, TextosCompras::NotaSoEstaLinha(),
                   QStringLiteral("Aplicar a todos"), QString::fromUtf8("Só nesta linha")))
        return;
    const TRecusa r = ConferenciaXml::AplicarEmTodasAsLinhas(m_dados, campo, *v);
    if (!r.Vazia()) MostrarRecusa(r);
    Atualizar();
}

void TFrmXml::CadastrarTodos() {
    if (ConferenciaXml::Linhas(m_dados).isEmpty()) return;
    int restantes = 0;
    const int preenchidos = CadastroDaNota::ResolverGruposFaltantes(m_dados, &restantes);
    Atualizar();
    if (restantes > 0) {
        const QModelIndex i = grade->currentIndex();
        const int grupo = i.isValid() ? Int(m_modelo->Linha(i.row()), "FK_GRUPO") : 0;
        if (grupo <= 0)
            return (void)Avisar(TextosCompras::TituloGrupoProdutosNovos(), TextosCompras::TextoItensSemGrupo(restantes), {},
                                TextosCompras::NotaCriarGrupo());
        if (Confirmar(TextosCompras::TituloGrupoProdutosNovos(),
                      TextosCompras::TextoAplicarGrupo(restantes, CadastroDaNota::DescricaoDoGrupo(m_dados, grupo)), {}, {},
                      QStringLiteral("Aplicar a todos"), QStringLiteral("Agora nao")))
            CadastroDaNota::AplicarGrupoEmTodosSemGrupo(m_dados, grupo);
    }
    if (!CadastroDaNota::EmpresaTemLucroPadrao(m_dados) && m_margemDaNota <= 0) {
        Decimal margem;
        if (PedirValor(TextosCompras::TituloMargemDaNota(), TextosCompras::TextoEmpresaSemMargem(), TextosCompras::TextoInformeMargem(), margem,
                       QStringLiteral("%"), TextosCompras::NotaMargemEmBranco()) &&
            margem > Decimal()) {
            const TRecusa r = ConferenciaXml::AplicarEmTodasAsLinhas(m_dados, QStringLiteral("PR_SUGESTAO"), margem);
            if (!r.Vazia()) return MostrarRecusa(r);
            m_margemDaNota = margem.ParaDouble();
            LogInfo(kArea, QStringLiteral("Margem informada para a nota"), FormatarValorDigitado(margem.Arredondado(2)) + QLatin1Char('%'));
        }
    }
    auto* botao = findChild<TBotaoBS*>(QStringLiteral("btnCadastrarTodos"));
    if (botao) botao->setEnabled(false);
    auto volta = qScopeGuard([this, botao] {
        if (botao) botao->setEnabled(true);
        Atualizar();
        if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    });
    TPerguntasDoCadastro perguntas;
    perguntas.QuandoJaExiste = [] {
        const int e = Escolher(TextosCompras::TituloProdutoJaCadastrado(), TextosCompras::TextoProdutosJaExistem(),
                               {QStringLiteral("Cadastrar novos"), QStringLiteral("Decidir item a item"), QStringLiteral("Vincular todos")}, {},
                               TextosCompras::NotaCodigoDeBarrasRepetido(), 2);
        return e == 0 ? TEscolhaExistente::CadastrarNovos : e == 2 ? TEscolhaExistente::VincularTodos : TEscolhaExistente::DecidirItemAItem;
    };
    perguntas.VincularEste = [](const QString& descricao) {
        return Confirmar(TextosCompras::TituloProdutoJaCadastrado(), TextosCompras::TextoVincularAoExistente(descricao), {},
                         TextosCompras::NotaCodigoDeBarrasNovo(), QStringLiteral("Vincular"), QStringLiteral("Cadastrar novo"));
    };
    perguntas.CompletarNoCadastro = [this](const TProdutoEmEdicao& proposto) { return AbrirCadastroProduto(proposto); };
    const TResumoCadastro r = CadastroDaNota::CadastrarTodos(m_dados, perguntas);
    m_produtosCriados << r.Criados;
    QString mensagem;
    if (preenchidos > 0)
        mensagem = QString::number(preenchidos) + QStringLiteral(" item(ns) tiveram o grupo preenchido ") +
                   QStringLiteral("automaticamente (pelo historico deste fornecedor ou pelo NCM).") + QStringLiteral("\r\n\r\n");
    mensagem += TextosCompras::TextoResumoCadastro(r.Cadastrados, r.Vinculados, r.SemPreco, r.SemGrupo);
    Informar(TextosCompras::TituloCadastroDosProdutos(), mensagem, r.Lista, TextosCompras::NotaItensSemGrupo(r.SemGrupo));
}

void TFrmXml::LimparDescricoes() {
    if (m_descricaoRecusada || ConferenciaXml::Linhas(m_dados).isEmpty()) return;
    const QList<TSugestaoDescricao> sugestoes = CadastroDaNota::SugestoesDeDescricao(m_dados, m_produtosCriados);
    if (sugestoes.isEmpty()) return;
    int existentes = 0;
    for (const TSugestaoDescricao& s : sugestoes)
        if (s.JaCadastrado) ++existentes;
    const bool repetido = m_descricaoAceita;
    if (Confirmar(TextosCompras::TituloAjusteDescricao(repetido), TextosCompras::TextoAjusteDescricao(sugestoes.size(), existentes, repetido),
                  CadastroDaNota::ListaDasSugestoes(sugestoes), TextosCompras::NotaAjusteDescricao(existentes),
                  QStringLiteral("Ajustar as descricoes"), QStringLiteral("Manter como esta"))) {
        CadastroDaNota::AjustarDescricoes(m_dados, sugestoes, repetido);
        m_descricaoAceita = true;
    } else {
        LogInfo(kArea, QStringLiteral("Descricao: limpeza recusada pelo operador"), QStringLiteral("%1 item(ns) mantidos como vieram").arg(sugestoes.size()));
        m_descricaoRecusada = true;
    }
    Atualizar();
}

void TFrmXml::AplicarGrupo() {
    const int linha = LinhaAtual();
    if (linha <= 0 || cbGrupo->currentIndex() < 0) return;
    const TRecusa r = ConferenciaXml::AlterarLinha(m_dados, linha, QStringLiteral("FK_GRUPO"), CodigoEscolhido(cbGrupo));
    if (!r.Vazia()) MostrarRecusa(r);
    Atualizar();
}

void TFrmXml::Finalizar() {
    const QStringList caixas = FinalizacaoXml::LinhasEmEmbalagem(m_dados);
    if (!caixas.isEmpty() &&
        !Confirmar(QString::fromUtf8("Itens entrando como caixa, não como unidade"),
                   QString::fromUtf8("%1 item(ns) vão entrar no estoque como embalagem fechada, porque a quantidade de unidades não foi informada.")
                       .arg(caixas.size()),
                   caixas, QString::fromUtf8("Para corrigir, volte e informe a Qtd.Unid. na grade. Se você revende a caixa fechada, está certo assim."),
                   QStringLiteral("Continuar assim"), QStringLiteral("Voltar e corrigir")))
        return;
    LimparDescricoes();
    CadastroDaNota::AlinharUnidadeDosProdutosCriados(m_dados, m_produtosCriados);
    cxFinalizar->setEnabled(false);
    auto volta = qScopeGuard([this] { cxFinalizar->setEnabled(true); });
    const TFinalizacaoXml f = FinalizacaoXml::Finalizar(m_dados, m_margemDaNota);
    if (!f.Recusa.Vazia()) return MostrarRecusa(f.Recusa);
    m_compra = f.Compra;
    AbrirLancamento(f.Compra);
    accept();
}

void TFrmXml::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) return Importar();
    if (e->key() == Qt::Key_F5) return Finalizar();
    QDialog::keyPressEvent(e);
}
