#include "purchases/telas/FrmManifesto.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/XmlDeCompra.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/EventoNFe.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/manifesto/ListaManifesto.h"
#include "purchases/manifesto/NotasRecebidas.h"
#include "purchases/telas/FrmOrigemEntrada.h"
#include "purchases/telas/FrmXml.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("Manifesto");
const char* kCartoes[] = {"PENDENTES", "GEROU COMPRA", "ACEITAS", "RECUSADAS", "TODAS"};
const char* kDicas[] = {"Esperando você aceitar ou recusar", "Já viraram entrada de mercadoria", "Operação confirmada à SEFAZ",
                        "Desconhecimento da operação declarado à SEFAZ", "Todas as notas do período, em qualquer situação"};
const TEstiloBotao kEstilos[] = {ebAmarelo, ebRoxo, ebSucesso, ebPerigo, ebSecundario};
const struct {
    const char* um;
    const char* varios;
} kContagem[] = {{"nota pendente", "notas pendentes"},
                 {"nota que gerou compra", "notas que geraram compra"},
                 {"nota aceita", "notas aceitas"},
                 {"nota recusada", "notas recusadas"},
                 {"nota", "notas"}};
const char* kTitulos[] = {"Data Entrada", "Situação", "Data Emissão", "Número", "Chave", "CNPJ", "Nome", "NSU", "Total"};

QString Milhar(int n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

QString Etiqueta(const QString& s) {
    if (s == QLatin1String("C")) return QStringLiteral("COMPRA");
    if (s == QLatin1String("M")) return QStringLiteral("ACEITA");
    if (s == QLatin1String("D")) return QStringLiteral("RECUSADA");
    if (s == QLatin1String("A")) return QString::fromUtf8("CIÊNCIA");
    if (s == QLatin1String("N")) return QString::fromUtf8("NÃO REALIZ.");
    return QStringLiteral("PENDENTE");
}
}  // namespace

TFrmManifesto::TFrmManifesto(TDados& dados, const QString& chave, QWidget* dono)
    : QWidget(dono), m_dados(dados), m_nfe(std::make_unique<TdmNFe>(dados)), m_notas(std::make_unique<TNotasRecebidas>(dados, *m_nfe)) {
    setObjectName(QStringLiteral("FrmManifesto"));
    setWindowTitle(QStringLiteral("Notas recebidas da SEFAZ"));
    setFont(FonteDoTexto(12));
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("FrmManifesto"));
    Fechar = [this] { close(); };
    PedirChave = [this](QString& c) { return TfrmChaveAcesso::Pedir(c, this); };
    ImportarCompra = [this](const QString& arquivo) {
        // The staging serves this note alone: the window reads it at once.
        ConferenciaXml::EsvaziarSlot(m_dados);
        TFrmXml x(m_dados, this);
        x.ImportarAoAbrir = true;
        x.EscolherArquivo = [arquivo] { return arquivo; };
        x.exec();
        return x.CompraFinalizada();
    };

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Notas recebidas da SEFAZ"),
                                    QString::fromUtf8("Notas emitidas contra o seu CNPJ, baixadas da SEFAZ: aceite, recuse ou gere a entrada.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    auto* linhaCartoes = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = new TBotaoBS(area);
        b->setObjectName(QStringLiteral("cartao%1").arg(i));
        b->SetHint(QString::fromUtf8(kDicas[i]));
        b->SetEstilo(kEstilos[i]);
        b->setMinimumHeight(48);
        connect(b, &TBotaoBS::clicked, this, [this, i] {
            LogPasso(kArea, QStringLiteral("recorte da lista"), QString::fromUtf8(kCartoes[i]));
            SelecionarCartao(i);
        });
        cartoes[static_cast<size_t>(i)] = b;
        linhaCartoes->addWidget(b, 1);
    }
    la->addLayout(linhaCartoes);
    auto* filtros = new QHBoxLayout;
    const QDate hoje = Relogio::Agora().date();
    edInicio = Nomeado(new QDateEdit(hoje.addDays(1 - hoje.day()), area), "edInicio");
    edFim = Nomeado(new QDateEdit(hoje, area), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) PrepararData(d);
    edtLoc = Nomeado(new QLineEdit(area), "edtLoc");
    edtLoc->setMaxLength(44);
    EmMaiusculas(edtLoc);
    lbPeriodo = RotuloDeLista(area, QString::fromUtf8("Período (entrada)"), "lbPeriodo");
    filtros->addWidget(lbPeriodo);
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    filtros->addWidget(edtLoc, 1);
    auto* filtrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar"), QString::fromUtf8("F8 · aplica o período digitado"), [this] { btnFiltrarClick(); }, fnConsultar);
    filtros->addWidget(filtrar);
    la->addLayout(filtros);
    m_modelo = new TModeloConsulta(this);
    grade = Nomeado(new TGradeBS(area), "DBGrid1");
    QStringList titulos;
    for (const char* t : kTitulos) titulos << QString::fromUtf8(t);
    m_modelo->Definir({QStringLiteral("DT_ENTRADA"), QStringLiteral("SITUACAO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("NUMERO"),
                       QStringLiteral("CHAVE"), QStringLiteral("CNPJ"), QStringLiteral("NOME"), QStringLiteral("NSU"), QStringLiteral("VALOR"),
                       QStringLiteral("CODIGO")},
                      {}, {});
    PrepararGradeDeLista(grade, m_modelo, titulos, {100, 110, 100, 90, 200, 130, 140, 120, 100});
    grade->viewport()->installEventFilter(this);  // its width is the one the columns share
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { TituloClick(c); });
    connect(grade, &TGradeBS::AoDesenharCelula, this, &TFrmManifesto::PintarCelula);
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { AtualizarBotoes(); });
    la->addWidget(grade, 1);
    auto* rodapeLista = new QHBoxLayout;
    lbChave = ValorNoRodape(rodapeLista, area, QStringLiteral("CHAVE NF-e"), "lbChave");
    lbContagem = RotuloDeLista(area, {}, "lbContagem");
    rodapeLista->addWidget(lbContagem);
    lbTotal = ValorNoRodape(rodapeLista, area, QStringLiteral("TOTAL DE NF-e"), "lbTotal");
    la->addLayout(rodapeLista);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    auto botao = [barra](const char* nome, const QString& legenda, const QString& dica, std::function<void()> f, TFuncaoBotao fn) {
        TBotaoBS* b = CriarBotaoDaFuncao(barra, legenda, dica, std::move(f), fn);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    btnChave = botao("btnChave", QString::fromUtf8("F2 · Por Chave"), QString::fromUtf8("Busca UMA nota pela chave de acesso de 44 dígitos que você digitar"),
                     [this] { btnChaveClick(); }, fnConsultar);
    btnLote = botao("btnLote", QString::fromUtf8("F3 · Buscar"),
                    QString::fromUtf8("Consulta a SEFAZ e traz as notas emitidas contra o seu CNPJ. A SEFAZ só disponibiliza notas com até 90 dias de emissão."),
                    [this] { btnLoteClick(); }, fnAtualizar);
    btnManifestar = botao("btnManifestar", QString::fromUtf8("F4 · Aceitar"), QString::fromUtf8("Confirma a operação: você reconhece a compra desta nota"),
                          [this] { btnManifestarClick(); }, fnGravar);
    btnDesconhecer = botao("btnDesconhecer", QString::fromUtf8("F5 · Recusar"), QString::fromUtf8("Desconhecimento da Operação: declara à SEFAZ que esta nota NÃO é sua"),
                           [this] { btnDesconhecerClick(); }, fnCancelar);
    btnGerar = botao("btnGerar", QString::fromUtf8("F6 · Gerar"), QString::fromUtf8("Gera o lançamento de compra a partir da nota selecionada"),
                     [this] { btnGerarClick(); }, fnProcessar);
    botao("Sair", QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { Fechar(); }, fnSair);
    for (TBotaoBS* b : {btnChave, btnLote, btnManifestar, btnDesconhecer, btnGerar}) b->setVisible(m_direitos.Editar);
    caixa->addWidget(barra);
    connect(edtLoc, &QLineEdit::textChanged, this, &TFrmManifesto::CarregarLista);
    connect(edInicio, &QDateEdit::dateChanged, this, &TFrmManifesto::CarregarLista);
    connect(edFim, &QDateEdit::dateChanged, this, &TFrmManifesto::CarregarLista);
    // Opens ordered by entry date, newest first.
    idx = -1;
    m_desc = false;
    TituloClick(0);
    LogPasso(kArea, QStringLiteral("lista de notas recebidas aberta"));
}

TFrmManifesto::~TFrmManifesto() = default;

int TFrmManifesto::LinhaAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 9).toInt() : 0;
}

// The situation as its coloured tag, on the row's background without the hover shade.
void TFrmManifesto::PintarCelula(QPainter* p, const QRect& r, const QModelIndex& i) {
    if (i.column() != 1 || i.row() >= m_modelo->rowCount()) return;
    PintarLinhaSemRealce(*p, grade, i, r, i.column());
    const ListaManifesto::TEtiqueta e = ListaManifesto::EtiquetaDaSituacao(m_modelo->Valor(i.row(), 1).toString());
    DesenharEtiquetaNaCelula(*p, r, e.texto, static_cast<TCor>(QColor(e.cor).rgb() & 0xFFFFFF));
}

// The key and the issuer's name share what the other columns leave.
void TFrmManifesto::AjustarColunas() { AjustarColunasElasticas(grade, QStringLiteral("CHAVE=200;NOME=140")); }

bool TFrmManifesto::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == grade->viewport() && e->type() == QEvent::Resize) AjustarColunas();
    return QWidget::eventFilter(alvo, e);
}

void TFrmManifesto::TituloClick(int coluna) {
    const QSignalBlocker b(edtLoc);
    edtLoc->clear();
    m_desc = !(coluna == idx && m_desc);
    if (coluna == idx && !m_desc) m_desc = false;
    idx = coluna;
    const bool busca = idx >= 3;
    edtLoc->setEnabled(busca);
    edtLoc->setPlaceholderText(busca ? QStringLiteral("Localizar por ") + QString::fromUtf8(kTitulos[idx])
                                     : QString::fromUtf8("Clique no título da coluna a pesquisar"));
    const bool periodo = idx == 0 || idx == 2;
    edInicio->setEnabled(periodo);
    edFim->setEnabled(periodo);
    // The label is greyed with its dates when the order leaves the period out.
    lbPeriodo->setEnabled(periodo);
    lbPeriodo->setText(idx == 0 ? QString::fromUtf8("Período (entrada)") : idx == 2 ? QString::fromUtf8("Período (emissão)") : QString::fromUtf8("Período (ordene por data)"));
    DestacarColunaDaBusca(grade, idx);
    CarregarLista();
}

void TFrmManifesto::SelecionarCartao(int cartao) {
    FSituacao = cartao;
    CarregarLista();
}

void TFrmManifesto::CarregarLista() {
    TFiltroManifesto f;
    f.Empresa = m_dados.idEmpresa;
    f.Coluna = std::max(0, idx);
    f.Descendente = m_desc;
    f.Inicio = edInicio->date();
    f.Fim = edFim->date();
    f.Busca = edtLoc->text();
    f.Cartao = FSituacao;
    const int atual = LinhaAtual();
    try {
        f.PorParte = ListaManifesto::PesquisaPorParte(m_dados.Conexao, m_dados.idEmpresa);
        TConsulta q(m_dados.Conexao);
        ListaManifesto::Preparar(q, f);
        m_modelo->Carregar(q);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("lista de notas recebidas"), QString::fromUtf8(e.what()));
    }
    grade->setColumnHidden(9, true);
    grade->Coluna(8)->Formato = QStringLiteral(",0.00");
    AjustarColunas();
    if (atual > 0) PosicionarNaGrade(grade, m_modelo, 9, atual);
    else if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 0));
    std::array<ListaManifesto::TContador, 5> c{};
    try {
        c = ListaManifesto::Contar(m_dados.Conexao, f);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("contadores da lista"), QString::fromUtf8(e.what()));
    }
    std::array<int, 5> numeros{};
    for (int i = 0; i < 5; ++i) numeros[static_cast<size_t>(i)] = c[static_cast<size_t>(i)].quantos;
    PintarCartoes(numeros);
    const int n = c[static_cast<size_t>(FSituacao)].quantos;
    lbContagem->setText((n == 1 ? QStringLiteral("1 ") + QString::fromUtf8(kContagem[FSituacao].um)
                                : Milhar(n) + ' ' + QString::fromUtf8(kContagem[FSituacao].varios)) +
                        (idx == 0 || idx == 2 ? QString::fromUtf8(" no período") : QString()));
    lbTotal->setText(QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c[static_cast<size_t>(FSituacao)].soma.ParaTexto().toDouble(), 'f', 2));
    AtualizarBotoes();
}

void TFrmManifesto::PintarCartoes(const std::array<int, 5>& numeros) {
    for (int i = 0; i < 5; ++i) {
        TBotaoBS* b = cartoes[static_cast<size_t>(i)];
        b->SetCaption(QStringLiteral("%1\n%2").arg(Milhar(numeros[static_cast<size_t>(i)]), QString::fromUtf8(kCartoes[i])));
        b->SetTom(i == FSituacao ? tmCheio : tmSuave);
    }
}

void TFrmManifesto::AtualizarBotoes() {
    const QModelIndex i = grade->currentIndex();
    const bool temLinha = i.isValid() && i.row() < m_modelo->rowCount();
    const QString s = temLinha ? m_modelo->Valor(i.row(), 1).toString().trimmed() : QString();
    const ListaManifesto::TBotoes b = temLinha ? ListaManifesto::BotoesDe(s) : ListaManifesto::TBotoes{false, false, true};
    btnManifestar->setEnabled(b.aceitar);
    btnDesconhecer->setEnabled(b.recusar);
    btnGerar->setEnabled(b.gerar);
    lbChave->setText(temLinha ? m_modelo->Valor(i.row(), 4).toString() : QString());
    grade->setToolTip(temLinha ? Etiqueta(s) : QString());
}

void TFrmManifesto::btnLoteClick() {
    if (FConsultandoLote) return;
    FConsultandoLote = true;
    btnLote->setEnabled(false);
    btnChave->setEnabled(false);
    setCursor(Qt::WaitCursor);
    FSituacao = 0;
    try {
        m_notas->Buscar();
    } catch (...) {
        unsetCursor();
        btnLote->setEnabled(true);
        btnChave->setEnabled(true);
        FConsultandoLote = false;
        CarregarLista();
        throw;
    }
    unsetCursor();
    btnLote->setEnabled(true);
    btnChave->setEnabled(true);
    FConsultandoLote = false;
    CarregarLista();
}

void TFrmManifesto::LocalizarPorChave(const QString& chave) {
    FSituacao = 0;
    setCursor(Qt::WaitCursor);
    bool inserida = false;
    try {
        inserida = m_notas->LocalizarPorChave(chave);
    } catch (...) {
        unsetCursor();
        throw;
    }
    unsetCursor();
    if (inserida) CarregarLista();
    else PintarCartoes({});
    const QString limpa = SoAlfanumericoMaiusculo(chave).trimmed();
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (m_modelo->Valor(r, 4).toString() == limpa) grade->setCurrentIndex(m_modelo->index(r, 0));
}

void TFrmManifesto::btnChaveClick() {
    btnChave->setEnabled(false);
    QString chave;
    const bool pediu = PedirChave(chave);
    btnChave->setEnabled(true);
    if (pediu && !chave.isEmpty()) LocalizarPorChave(chave);
}

void TFrmManifesto::btnManifestarClick() {
    if (m_notas->EmLote()) return;
    const int codigo = LinhaAtual();
    std::vector<int> esperando;
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        const QString s = m_modelo->Valor(r, 1).toString().trimmed();
        if (s == QLatin1String("P") || s == QLatin1String("A")) esperando.push_back(m_modelo->Valor(r, 9).toInt());
    }
    LogPasso(kArea, QStringLiteral("F4 Confirmar clicado"), QString::number(codigo));
    const int n = static_cast<int>(esperando.size());
    if (n < 2) {
        if (codigo <= 0) return;
        if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Confirma Conhecimento da Nota ?")))
            return LogInfo(kArea, QStringLiteral("F4 Confirmar cancelado no dialogo"));
        m_notas->Manifestar(codigo, TTipoEventoNFe::ConfirmacaoOperacao, false);
    } else {
        const int b = Escolher(QStringLiteral("Aceitar notas"),
                               QStringLiteral("Esta lista tem %1 notas esperando o aceite.").arg(n) + "\r\n\r\n" +
                                   QString::fromUtf8("Aceitar só a nota selecionada, ou todas elas de uma vez? Para cada nota aceita, o sistema "
                                                     "envia à SEFAZ a Confirmação da Operação — a declaração de que a compra aconteceu."),
                               {QStringLiteral("Cancelar"), QStringLiteral("Todas as %1").arg(n), QString::fromUtf8("Só esta nota")}, {},
                               QString::fromUtf8("Nota que a SEFAZ recusar continua pendente, e o resumo no fim diz qual e por quê."), 2);
        if (b == 1) {
            setCursor(Qt::WaitCursor);
            grade->setEnabled(false);
            m_notas->AceitarTodas(esperando);
            grade->setEnabled(true);
            unsetCursor();
        } else if (b == 2 && codigo > 0) {
            m_notas->Manifestar(codigo, TTipoEventoNFe::ConfirmacaoOperacao, false);
        } else {
            LogInfo(kArea, QStringLiteral("F4 Confirmar cancelado no dialogo"));
        }
    }
    CarregarLista();
}

void TFrmManifesto::btnDesconhecerClick() {
    const int codigo = LinhaAtual();
    if (codigo <= 0) return;
    LogPasso(kArea, QStringLiteral("F5 Recusar clicado"), QString::number(codigo));
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Confirma Desconhecimento da Nota ?")))
        return LogInfo(kArea, QStringLiteral("F5 Recusar cancelado no dialogo"));
    m_notas->Manifestar(codigo, TTipoEventoNFe::DesconhecimentoOperacao, false);
    CarregarLista();
}

void TFrmManifesto::btnGerarClick() {
    const int codigo = LinhaAtual();
    if (codigo <= 0) return (void)Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Não existe XML a ser lido!"));
    if (!btnGerar->isEnabled()) return;
    const QString chave = SoAlfanumericoMaiusculo(m_modelo->Valor(grade->currentIndex().row(), 4).toString()).trimmed();
    if (chave.size() != 44)
        return (void)Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Chave inválida. Ela deve conter exatamente 44 caracteres."));
    if (m_notas->MarcarSeGerouCompra(codigo) &&
        !Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Compra já foi gerada, deseja continuar?")))
        return CarregarLista();
    const QString xml = m_notas->XmlParaCompra(codigo);
    if (xml.isEmpty()) return CarregarLista();
    LogPasso(kArea, QStringLiteral("abrindo a importacao da compra"));
    btnGerar->setEnabled(false);
    const QString arquivo = GravarXmlDeCompra(m_dados.Conexao, m_dados.idEmpresa, xml, chave);
    auto fim = qScopeGuard([&] {
        btnGerar->setEnabled(true);
        m_notas->MarcarSeGerouCompra(codigo);
        CarregarLista();
    });
    if (arquivo.isEmpty())
        return (void)MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível gravar o XML da nota na pasta das compras."));
    ImportarCompra(arquivo);
}

void TFrmManifesto::btnFiltrarClick() {
    const QString t = edtLoc->text().trimmed();
    if (!t.isEmpty() && !QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(t).hasMatch()) {
        Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Digite apenas letras e números, sem espaços."));
        edtLoc->setFocus();
        return;
    }
    CarregarLista();
    edtLoc->setFocus();
}

void TFrmManifesto::keyPressEvent(QKeyEvent* e) {
    auto acionar = [](TBotaoBS* b, const std::function<void()>& f) {
        if (b->isVisible() && b->isEnabled()) f();
    };
    switch (e->key()) {
    case Qt::Key_Escape: Fechar(); return;
    case Qt::Key_F2: return acionar(btnChave, [this] { btnChaveClick(); });
    case Qt::Key_F3: return acionar(btnLote, [this] { btnLoteClick(); });
    case Qt::Key_F4: return acionar(btnManifestar, [this] { btnManifestarClick(); });
    case Qt::Key_F5: return acionar(btnDesconhecer, [this] { btnDesconhecerClick(); });
    case Qt::Key_F6: return acionar(btnGerar, [this] { btnGerarClick(); });
    case Qt::Key_F8: return btnFiltrarClick();
    case Qt::Key_F9: edtLoc->isEnabled() ? edtLoc->setFocus() : grade->setFocus(); return;
    case Qt::Key_F12: if (edInicio->isEnabled()) edInicio->setFocus(); return;
    default: QWidget::keyPressEvent(e);
    }
}
