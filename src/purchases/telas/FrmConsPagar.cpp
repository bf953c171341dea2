#include "purchases/telas/FrmConsPagar.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "purchases/telas/FrmBaixaPagar.h"
#include "purchases/telas/FrmCadPagar.h"
#include "registers/ListaReceber.h"
#include "registers/Moeda.h"
#include "registers/ServicosCadastros.h"
#include "schema/localcopy/ModoLocal.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");
const QString kEvento = QStringLiteral("contas a pagar");
const QString kAtencao = QString::fromUtf8("Atenção");
const TEstiloBotao kEstilos[] = {ebSecundario, ebPrimario, ebAmarelo, ebPerigo, ebSucesso};
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
const int kColunaSaldo = 13;

QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + MoedaComMilhar(v); }
TCor Cor(const QString& hex) { return static_cast<TCor>(hex.mid(1).toUInt(nullptr, 16)); }
bool ColunaDeData(int c) { return c == 3 || c == 7 || c == 12; }
}  // namespace

TfrmConsPagar::TfrmConsPagar(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados), m_dono(dono) {
    setObjectName(QStringLiteral("frmConsPagar"));
    setWindowTitle(QStringLiteral("Contas Pagar"));
    setFont(FonteDoTexto(12));
    AbrirBaixa = [this](int titulo) {
        TfrmBaixaPagar d(m_dados, titulo, this);
        d.exec();
    };
    AbrirLote = [this](const TLotePagar& lote) {
        TfrmBaixaPagarLote d(m_dados, lote, this);
        d.exec();
    };
    AbrirTitulo = [this](int titulo) {
        TfrmCadPagar d(m_dados, titulo, this);
        d.exec();
    };
    Autorizar = [](const QString& motivo) { return TFrmSupervisor::Autorizar(motivo); };
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("frmConsPagar"));
    m_filtro.Empresa = dados.idEmpresa;
    m_filtro.PorParte = OpcoesDaEmpresa(dados).PesquisaPorParte;
    m_filtro.Hoje = Relogio::Agora().date();

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Contas a Pagar"),
                                    QStringLiteral("A quem se deve, quanto e para quando. Os cartões contam e filtram.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    la->setSpacing(6);
    auto* cartoes = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        btCartao[i] = new TBotaoBS(area);
        btCartao[i]->setObjectName(QStringLiteral("btCartao%1").arg(i));
        btCartao[i]->setFixedSize(180, 44);
        btCartao[i]->SetHint(QStringLiteral("Mostra as contas em ") + kCartoesPagar[i]);
        connect(btCartao[i], &TBotaoBS::clicked, this, [this, i] { EscolherCartao(i); });
        cartoes->addWidget(btCartao[i]);
    }
    cartoes->addStretch();
    la->addLayout(cartoes);

    auto* filtros = new QHBoxLayout;
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setMinimumWidth(150);
    edBusca->setMaximumWidth(330);
    edBusca->installEventFilter(this);
    cbFornecedor = Nomeado(new QComboBox(area), "cbFornecedor");
    cbFornecedor->setMinimumWidth(160);
    cbFornecedor->setMaximumWidth(330);
    cbFornecedor->addItem(QStringLiteral("<todas os fornecedores>"), 0);
    for (const auto& [codigo, nome] : PessoasParaEscolha(dados, QStringLiteral("FORN = 'S'"))) cbFornecedor->addItem(nome, codigo);
    lbPeriodo = RotuloDeLista(area, QString::fromUtf8("Período (vencimento)"), "lbPeriodo");
    edInicio = Nomeado(new QDateEdit(area), "edInicio");
    edFim = Nomeado(new QDateEdit(area), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) {
        PrepararData(d);
        d->setFixedWidth(132);
        // The lowest date stands for "no date": the period starts open.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setDate(d->minimumDate());
    }
    // The period runs from the first day of the month to today.
    edInicio->setDate(QDate(m_filtro.Hoje.year(), m_filtro.Hoje.month(), 1));
    edFim->setDate(m_filtro.Hoje);
    auto* btFiltrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar"), QString::fromUtf8("Aplica o período digitado"),
                                         [this] {
                                             Filtrar();
                                             edBusca->setFocus();
                                         },
                                         fnConsultar);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btFiltrar->setFixedSize(72, 32);
    filtros->addWidget(edBusca, 1);
    filtros->addWidget(RotuloDeLista(area, QStringLiteral("F12"), nullptr, true));
    filtros->addWidget(cbFornecedor, 1);
    filtros->addWidget(lbPeriodo);
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    filtros->addWidget(btFiltrar);
    la->addLayout(filtros);

    m_modelo = new TModeloConsulta(this);
    m_modelo->Definir(kCamposPagar, {}, {});
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->horizontalHeader()->setStretchLastSection(false);
    PrepararGradeDeLista(grade, m_modelo, kTitulosPagar, {28, 64, 88, 84, 0, 76, 0, 88, 90, 72, 64, 84, 88, 90});
    for (int i : {8, 9, 10, 11, 13}) grade->Coluna(i)->Formato = QStringLiteral(",0.00");
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsPagar::EscolherColuna);
    connect(grade, &QAbstractItemView::clicked, this, &TfrmConsPagar::CliqueNaLinha);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_filtro.Coluna != 0 && btAlterar->isVisible()) Alterar();
    });
    connect(grade, &TGradeBS::AoDesenharCelula, this, &TfrmConsPagar::PintarCelula);
    ckTodos = Nomeado(new QCheckBox(grade), "ckTodos");
    ckTodos->setFixedSize(15, 15);
    ckTodos->move(7, 8);
    connect(ckTodos, &QCheckBox::clicked, this, &TfrmConsPagar::MarcarTodos);
    la->addWidget(grade, 1);

    auto* totais = new QHBoxLayout;
    auto* btGaveta = CriarBotao(area, QStringLiteral("Parcelas pagas"), QStringLiteral("Mostra ou esconde os pagamentos do título"),
                                [this] {
                                    gaveta->setVisible(!gaveta->isVisible());
                                    LerPagamentos();
                                },
                                tmContorno, ebSecundario);
    btGaveta->setObjectName(QStringLiteral("btGaveta"));
    totais->addWidget(btGaveta);
    totais->addStretch();
    lbContagem = RotuloDeLista(area, QString(), "lbContagem");
    totais->addWidget(lbContagem);
    lbAPagar = ValorNoRodape(totais, area, QStringLiteral("A PAGAR"), "lbAPagar");
    lbPago = ValorNoRodape(totais, area, QStringLiteral("PAGO"), "lbPago");
    la->addLayout(totais);

    gaveta = new QWidget(area);
    gaveta->setObjectName(QStringLiteral("gaveta"));
    auto* lg = new QHBoxLayout(gaveta);
    lg->setContentsMargins(0, 0, 0, 0);
    m_pagamentos = new TModeloConsulta(this);
    m_pagamentos->Definir({QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("VALOR_PARCELA"), QStringLiteral("JUROS"),
                           QStringLiteral("DESCONTO"), QStringLiteral("VALOR_RECEBIDO"), QStringLiteral("FORMA_PGTO"),
                           QStringLiteral("NUMERO_CHEQUE")},
                          {}, {});
    gradePagamentos = new TGradeBS(gaveta);
    gradePagamentos->setObjectName(QStringLiteral("gradePagamentos"));
    PrepararGradeDeLista(gradePagamentos, m_pagamentos,
                         {QStringLiteral("Nº"), QStringLiteral("Data do Pagamento"), QStringLiteral("Valor Parcela"),
                          QStringLiteral("Juros"), QStringLiteral("Desconto"), QStringLiteral("Valor Recebido"),
                          QStringLiteral("Forma de Pagamento"), QStringLiteral("Cheque")},
                         {60, 120, 100, 80, 80, 100, 0, 80});
    gradePagamentos->SetTextoVazio(QString::fromUtf8("Este título ainda não teve nenhum pagamento."));
    gradePagamentos->setFixedHeight(130);
    lg->addWidget(gradePagamentos, 1);
    gaveta->setVisible(false);
    la->addWidget(gaveta);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    auto botao = [barra](const char* nome, const QString& legenda, const QString& dica, std::function<void()> f, TFuncaoBotao fn) {
        TBotaoBS* b = CriarBotaoDaFuncao(barra, legenda, dica, std::move(f), fn);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    btNovo = botao("btNovo", QString::fromUtf8("F2 · Novo"), QString::fromUtf8("Lança um título novo no contas a pagar"),
                   [this] { Novo(); }, fnNovo);
    btAlterar = botao("btAlterar", QString::fromUtf8("F3 · Alterar"), QString::fromUtf8("Abre o título selecionado para edição"),
                      [this] { Alterar(); }, fnEditar);
    btExcluir = botao("btExcluir", QStringLiteral("Excluir"),
                      QString::fromUtf8("Exclui o título selecionado (tecla Delete na grade)"), [this] { Excluir(); }, fnExcluir);
    btBaixar = botao("btBaixar", QStringLiteral("Baixar"), QString::fromUtf8("F7 · paga o título selecionado"), [this] { Baixar(); },
                     fnProcessar);
    btLote = botao("btLote", QStringLiteral("Baixa em Lote"),
                   QString::fromUtf8("F8 · paga de uma vez os títulos marcados do fornecedor"), [this] { BaixarEmLote(); },
                   fnProcessar);
    btEstornar = botao("btEstornar", QStringLiteral("Estornar"),
                       QString::fromUtf8("F11 · desfaz a parcela paga que estiver selecionada em Parcelas pagas"),
                       [this] { Estornar(); }, fnCancelar);
    botao("btImprimir", QString::fromUtf8("F4 · Imprimir"), QString::fromUtf8("F4 · Imprimir -- o relatório da lista como ela está"),
          [this] { Imprimir(); }, fnImprimir);
    botao("btAtualizar", QString::fromUtf8("F5 · Atualizar"), QString::fromUtf8("F5 · Atualizar -- recarrega a lista"),
          [this] { Atualizar(); }, fnAtualizar);
    botao("btFechar", QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    btNovo->setVisible(m_direitos.Incluir);
    for (TBotaoBS* b : {btAlterar, btExcluir, btBaixar, btLote, btEstornar}) b->setVisible(m_direitos.Editar);
    caixa->addWidget(barra);

    m_espera = new QTimer(this);
    m_espera->setSingleShot(true);
    m_espera->setInterval(250);
    connect(m_espera, &QTimer::timeout, this, &TfrmConsPagar::Filtrar);
    connect(edBusca, &QLineEdit::textChanged, this, [this] {
        if (!m_filtrando) m_espera->start();
    });
    connect(cbFornecedor, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filtrando) return;
        if (FornecedorEscolhido() > 0) limpaFlagCP(m_dados, FornecedorEscolhido());
        Filtrar();
    });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LerPagamentos(); });
    m_filtro.Coluna = -1;
    AplicarCartao();
    EscolherColuna(1);
    LogPasso(kFinanceiro, kEvento, QStringLiteral("tela aberta"));
}

int TfrmConsPagar::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 1).toInt() : 0;
}

int TfrmConsPagar::FornecedorEscolhido() const { return CodigoEscolhido(cbFornecedor); }

int TfrmConsPagar::PagamentoAtual() const {
    const QModelIndex i = gradePagamentos->currentIndex();
    return i.isValid() && i.row() < m_pagamentos->rowCount() ? m_pagamentos->Valor(i.row(), 0).toInt() : 0;
}

QString TfrmConsPagar::SituacaoDaLinha(int linha) const {
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 2).toString().trimmed() : QString();
}

void TfrmConsPagar::Filtrar() {
    m_espera->stop();
    m_filtro.Fornecedor = FornecedorEscolhido();
    m_filtro.Busca = edBusca->text();
    m_filtro.Inicio = edInicio->date() == edInicio->minimumDate() ? QDate() : edInicio->date();
    m_filtro.Fim = edFim->date() == edFim->minimumDate() ? QDate() : edFim->date();
    TConsulta q(m_dados.Conexao);
    PrepararListaPagar(q, m_filtro);
    m_modelo->Carregar(q);
    // The columns after the grid's (purchase, user, delay) are read, not shown.
    for (int c = kCamposPagar.size(); c < m_modelo->columnCount(); ++c) grade->setColumnHidden(c, true);
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    const TContadoresPagar c = ContadoresPagar(m_dados, m_filtro);
    for (int i = 0; i < 5; ++i) {
        btCartao[i]->SetCaption(kCartoesPagar[i] + QStringLiteral("  ") + kBr.toString(c.Quantidade[i]));
        btCartao[i]->SetEstilo(kEstilos[i]);
        btCartao[i]->SetTom(i == m_filtro.Cartao ? tmCheio : tmSuave);
    }
    lbContagem->setText(TextoDaContagemPagar(c.Quantidade[m_filtro.Cartao], m_filtro.Cartao));
    lbAPagar->setText(Reais(c.Saldo[m_filtro.Cartao]));
    lbPago->setText(Reais(c.Pago[m_filtro.Cartao]));
    const QString cor = m_filtro.Cartao == kCartaoPagas ? kCoresCartoesPagar[0] : kCoresCartoesPagar[m_filtro.Cartao];
    lbAPagar->setStyleSheet(QStringLiteral("color: %1;").arg(cor));
    LerPagamentos();
}

void TfrmConsPagar::LerPagamentos() {
    const int titulo = CodigoAtual();
    const QString situacao = SituacaoDaLinha(grade->currentIndex().row());
    btBaixar->setEnabled(titulo > 0 && situacao != QLatin1String("T"));
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT P.CODIGO, P.DATA, P.VALOR_PARCELA, P.JUROS, P.DESCONTO, P.VALOR_RECEBIDO, "
                                                "F.DESCRICAO AS FORMA_PGTO, P.NUMERO_CHEQUE FROM CPPAGAMENTO P LEFT JOIN "
                                                "FORMA_PAGAMENTO F ON F.CODIGO = P.FK_FORMA_PGTO WHERE P.FKPAGAR = :T "
                                                "ORDER BY P.CODIGO"));
    q.Param(QStringLiteral("T")) = titulo;
    m_pagamentos->Carregar(q);
    if (m_pagamentos->rowCount() > 0) gradePagamentos->setCurrentIndex(m_pagamentos->index(0, 0));
}

void TfrmConsPagar::Posicionar(int codigo) { PosicionarNaGrade(grade, m_modelo, 1, codigo); }

void TfrmConsPagar::Atualizar() {
    const int codigo = CodigoAtual();
    Filtrar();
    Posicionar(codigo);
    edBusca->setFocus();
}

void TfrmConsPagar::AplicarCartao() {
    const bool pagas = m_filtro.Cartao == kCartaoPagas;
    grade->Coluna(0)->SetVisivel(!pagas);
    ckTodos->setVisible(!pagas);
    btLote->setVisible(!pagas && m_direitos.Editar);
}

void TfrmConsPagar::EscolherCartao(int cartao) {
    const bool pagasAntes = m_filtro.Cartao == kCartaoPagas;
    m_filtro.Cartao = cartao;
    if (pagasAntes != (cartao == kCartaoPagas)) {
        lbPeriodo->setText(cartao == kCartaoPagas ? QString::fromUtf8("Período (pagamento)") : QString::fromUtf8("Período (vencimento)"));
        edInicio->setDate(edInicio->minimumDate());
        edFim->setDate(edFim->minimumDate());
    }
    AplicarCartao();
    LogPasso(kFinanceiro, kEvento, QString::fromUtf8("situação ") + kCartoesPagar[cartao]);
    Filtrar();
}

void TfrmConsPagar::EscolherColuna(int coluna) {
    if (coluna < 0 || coluna >= kTitulosPagar.size()) return;
    m_filtro.Decrescente = coluna == m_filtro.Coluna && !m_filtro.Decrescente;
    m_filtro.Coluna = coluna;
    m_filtrando = true;
    edBusca->clear();
    m_filtrando = false;
    static const QRegularExpression digitos(QStringLiteral("[0-9]*")), valor(QStringLiteral("[0-9,]*"));
    delete edBusca->validator();
    if (coluna == 1) edBusca->setValidator(new QRegularExpressionValidator(digitos, edBusca));
    else if (QList<int>{8, 9, 10, 11, 13}.contains(coluna)) edBusca->setValidator(new QRegularExpressionValidator(valor, edBusca));
    DestacarColunaDaBusca(grade, coluna);
    edBusca->setPlaceholderText(ColunaDeData(coluna) ? QStringLiteral("Ordenado por ") + kTitulosPagar[coluna] +
                                                           QString::fromUtf8(" -- para estreitar por data, use o período ao lado")
                                                     : QStringLiteral("Localizar por ") + kTitulosPagar[coluna]);
    Filtrar();
    if (ColunaDeData(coluna)) edInicio->setFocus();
    else edBusca->setFocus();
}

void TfrmConsPagar::PintarCelula(QPainter* p, const QRect& r, const QModelIndex& i) {
    if (i.row() >= m_modelo->rowCount()) return;
    const QString situacao = m_modelo->Valor(i.row(), 2).toString().trimmed();
    const QDate vencimento = m_modelo->Valor(i.row(), 7).toDate();
    if (i.column() == 0) {
        // The mark is drawn, and toggled by a click, only where the title can be marked.
        p->fillRect(r.adjusted(0, 0, 0, -1), Qt::white);
        if (!PodeMarcar(situacao, TCampo(QString(), m_modelo->Valor(i.row(), kColunaSaldo)).ComoDecimal())) return;
        const bool marcado = m_modelo->Valor(i.row(), 0).toString().trimmed() == QLatin1String("S");
        p->setPen(QColor(marcado ? QStringLiteral("#0D6EFD") : QStringLiteral("#6C757D")));
        p->setFont(FonteDoTexto(14));
        p->drawText(r, Qt::AlignCenter, QString(QChar(marcado ? 0x2611 : 0x2610)));
    } else if (i.column() == 2) {
        p->fillRect(r.adjusted(0, 0, 0, -1), Qt::white);
        DesenharEtiquetaNaCelula(*p, r, TextoDaSituacaoPagar(situacao, vencimento, m_filtro.Hoje),
                                 Cor(CorDoTextoDaSituacaoPagar(situacao, vencimento, m_filtro.Hoje)));
    }
}

void TfrmConsPagar::CliqueNaLinha(const QModelIndex& i) {
    if (!i.isValid() || i.column() != 0 || i.row() >= m_modelo->rowCount() || m_filtro.Cartao == kCartaoPagas) return;
    // A computer that always works on its local copy leaves the marks to the server's.
    if (TModoLocal::CaixaSempreNaCopia()) return;
    if (!PodeMarcar(SituacaoDaLinha(i.row()), TCampo(QString(), m_modelo->Valor(i.row(), kColunaSaldo)).ComoDecimal())) return;
    const bool marcado = m_modelo->Valor(i.row(), 0).toString().trimmed() == QLatin1String("S");
    const int codigo = m_modelo->Valor(i.row(), 1).toInt();
    MarcarTituloPagar(m_dados, codigo, !marcado);
    Filtrar();
    Posicionar(codigo);
}

void TfrmConsPagar::MarcarTodos(bool marcar) {
    if (TModoLocal::CaixaSempreNaCopia()) return;
    for (int l = 0; l < m_modelo->rowCount(); ++l) MarcarTituloPagar(m_dados, m_modelo->Valor(l, 1).toInt(), marcar);
    Filtrar();
}

void TfrmConsPagar::Novo() {
    if (!btNovo->isVisible()) return;
    btNovo->setEnabled(false);
    const auto fim = qScopeGuard([this] { btNovo->setEnabled(true); });
    try {
        AbrirTitulo(0);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsPagar::Alterar() {
    if (!btAlterar->isVisible()) return;
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    try {
        const TRecusa r = PodeAlterarTituloPagar(LerTituloPagar(m_dados, codigo));
        if (!r.Vazia()) return MostrarRecusa(r);
        m_dados.vAutorizar = true;
        if (!m_dados.eSupervisor && !(Autorizar && Autorizar(QString::fromUtf8("Alterar um título em contas a pagar.")))) return;
        AbrirTitulo(codigo);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsPagar::Excluir() {
    if (!btExcluir->isVisible()) return;
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    try {
        const TRecusa r = PodeExcluirTituloPagar(m_dados, codigo);
        // The purchase's refusal is shown as an error, the payments' as a warning.
        if (!r.Vazia()) return MostrarRecusa(r);
        if (!m_dados.eSupervisor && !(Autorizar && Autorizar(QString::fromUtf8("Excluir um título em contas a pagar.")))) {
            edBusca->setFocus();
            return;
        }
        edBusca->setFocus();
        if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem certeza que deseja excluir Lançamento?"))) return;
        ExcluirTituloPagar(m_dados, codigo);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsPagar::Baixar() {
    if (!btBaixar->isVisible()) return;
    if (m_modelo->rowCount() == 0)
        return void(Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Não existem contas a serem baixadas")));
    if (SituacaoDaLinha(grade->currentIndex().row()) == QLatin1String("T"))
        return void(Avisar(kAtencao, QString::fromUtf8("Conta já baixada!")));
    try {
        AbrirBaixa(CodigoAtual());
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsPagar::BaixarEmLote() {
    if (!btLote->isVisible()) return;
    if (FornecedorEscolhido() <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Selecione o fornecedor!"));
        cbFornecedor->setFocus();
        return;
    }
    if (m_modelo->rowCount() == 0)
        return void(Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Não existem contas a serem baixadas")));
    TLotePagar lote;
    try {
        const TRecusa r = PrepararLotePagar(m_dados, FornecedorEscolhido(), Relogio::Agora().date(), lote);
        if (!r.Vazia()) return MostrarRecusa(r);
        AbrirLote(lote);
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Filtrar();
}

void TfrmConsPagar::Estornar() {
    if (!btEstornar->isVisible()) return;
    const int titulo = CodigoAtual();
    if (titulo <= 0) return;
    if (!gaveta->isVisible()) {
        gaveta->setVisible(true);
        LerPagamentos();
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que deseja ESTORNAR parcela paga?"))) return;
    try {
        EstornarPagamento(m_dados, titulo, PagamentoAtual());
        InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Estorno de título efetuado com sucesso!"));
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    Atualizar();
}

void TfrmConsPagar::Imprimir() {
    Filtrar();
    if (m_modelo->rowCount() == 0)
        return void(Avisar(QStringLiteral("Nada para imprimir"),
                           QString::fromUtf8("A lista está vazia. Troque o período ou o cartão e filtre de novo.")));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        EmitirRelatorioPagar(m_dados, m_filtro, cbFornecedor->currentText());
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

bool TfrmConsPagar::eventFilter(QObject* o, QEvent* e) {
    if (o == edBusca && e->type() == QEvent::KeyPress && SetaMoveNaGrade(static_cast<QKeyEvent*>(e), grade, 1)) return true;
    return QWidget::eventFilter(o, e);
}

void TfrmConsPagar::keyPressEvent(QKeyEvent* e) {
    // A payment leaves only through "Estornar".
    if (e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_Delete) return;
    switch (e->key()) {
    case Qt::Key_F2: return Novo();
    case Qt::Key_F3: return Alterar();
    case Qt::Key_F4: return Imprimir();
    case Qt::Key_F5: return Atualizar();
    case Qt::Key_F6: return edBusca->setFocus();
    case Qt::Key_F7: return Baixar();
    case Qt::Key_F8: return BaixarEmLote();
    case Qt::Key_F9: return Filtrar();
    case Qt::Key_F11: return Estornar();
    case Qt::Key_F12: return cbFornecedor->setFocus();
    case Qt::Key_Delete: return Excluir();
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// What was entered, settled or reversed here shows on the home cards once the
// list closes: the main window reads its counters again.
void TfrmConsPagar::closeEvent(QCloseEvent* e) {
    if (m_dono) QMetaObject::invokeMethod(m_dono, "carrega_painel", Qt::QueuedConnection);
    QWidget::closeEvent(e);
}
