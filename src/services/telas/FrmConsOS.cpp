#include "services/telas/FrmConsOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "registers/telas/PecasDasTelas.h"
#include "services/OSController.h"
#include "services/os/DocumentoOS.h"
#include "services/os/EdicaoOS.h"
#include "services/telas/FaturarOSInterativo.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmWhatsOS.h"
#include "services/telas/QuadroKanban.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kConfirmacao = QString::fromUtf8("Confirmação");
// Tab index → situation letter (0: all).
const QString kSituacaoDaAba[] = {QString(), QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("I"),
                                  QStringLiteral("O")};

TCor CorDaSituacao(const QString& s) {
    if (s == SituacaoOS::Orcamento) return 0xB98900;
    if (s == SituacaoOS::Concluida) return 0x198754;
    if (s == SituacaoOS::Faturada) return 0x9553DB;
    if (s == SituacaoOS::Cancelada) return 0x6C757D;
    return 0x0D6EFD;
}

QString NomeDaSituacao(const QString& s) {
    if (s == SituacaoOS::Orcamento) return QString::fromUtf8("ORÇAMENTO");
    if (s == SituacaoOS::Concluida) return QString::fromUtf8("CONCLUÍDA");
    if (s == SituacaoOS::Faturada) return QStringLiteral("FATURADA");
    if (s == SituacaoOS::Cancelada) return QStringLiteral("CANCELADA");
    return QStringLiteral("EM ABERTO");
}

// The list's columns, by index: field and title.
const char* const kTitulos[] = {"OS", "Situação", "Nº Série", "Início", "Término", "Cliente", "Descrição / Equipamento", "Total"};
const int kLarguras[] = {73, 96, 120, 80, 91, 303, 372, 92};

// An action's button is disabled while the action runs, whatever way it ends.
class TBotaoOcupado {
public:
    explicit TBotaoOcupado(QWidget* b) : m_b(b) { m_b->setEnabled(false); }
    ~TBotaoOcupado() { m_b->setEnabled(true); }
    TBotaoOcupado(const TBotaoOcupado&) = delete;
    TBotaoOcupado& operator=(const TBotaoOcupado&) = delete;

private:
    QWidget* m_b;
};

QString DicaDaBusca(int coluna) {
    if (coluna == 1) return QString::fromUtf8("Situação: use as abas ou os cartões");
    if (coluna == 3) return QString::fromUtf8("Início: use o período ao lado");
    if (coluna == 4) return QString::fromUtf8("Término: use o período ao lado");
    return QStringLiteral("Localizar por ") + QString::fromUtf8(kTitulos[std::clamp(coluna, 0, 7)]) + QStringLiteral("...");
}
}  // namespace

TfrmConsOS::TfrmConsOS(TDados& dados, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmConsOS"));
    setWindowTitle(QString::fromUtf8("Ordem de Serviço"));
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Ordens de Serviço"),
                                    QString::fromUtf8("Abertura, acompanhamento e faturamento das O.S.")));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 8, 16, 8);
    auto* cartoes = new QHBoxLayout;
    const auto cartao = [&](const char* nome, TCor cor, int aba) {
        auto* b = new QPushButton(area);
        b->setObjectName(QLatin1String(nome));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(FonteDoTexto(11, true));
        b->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border-radius: 6px; padding: 6px 14px; }")
                             .arg(QColor(QRgb(cor)).name()));
        connect(b, &QPushButton::clicked, this, [this, aba] {
            if (abas->currentIndex() == aba) Recarregar();
            else abas->setCurrentIndex(aba);
        });
        cartoes->addWidget(b);
        return b;
    };
    cartaoOrcamento = cartao("cartaoOrcamento", 0xB98900, 5);
    cartaoAberta = cartao("cartaoAberta", 0x0D6EFD, 1);
    cartaoConcluida = cartao("cartaoConcluida", 0x198754, 2);
    cartaoFaturada = cartao("cartaoFaturada", 0x9553DB, 4);
    cartaoCancelada = cartao("cartaoCancelada", 0x6C757D, 3);
    cartoes->addStretch();
    col->addLayout(cartoes);
    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abasSituacao"));
    for (const char* t : {"Todas", "Aberta", "Finalizada", "Cancelada", "Faturada", "Orçamentos"}) abas->addTab(QString::fromUtf8(t));
    connect(abas, &QTabBar::currentChanged, this, [this] { Recarregar(); });
    col->addWidget(abas);
    auto* filtro = new QHBoxLayout;
    edtLoc = new QLineEdit(area);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    edtLoc->setPlaceholderText(DicaDaBusca(Coluna));
    edtLoc->installEventFilter(this);
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtLoc->cursorPosition();
        edtLoc->setText(t.toUpper());
        edtLoc->setCursorPosition(pos);
        Recarregar();
    });
    const QDate hoje = Relogio::Agora().date();
    cpDe = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), area);
    cpDe->setObjectName(QStringLiteral("cpDe"));
    cpAte = new QDateEdit(hoje, area);
    cpAte->setObjectName(QStringLiteral("cpAte"));
    for (QDateEdit* e : {cpDe, cpAte}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        e->setToolTip(QStringLiteral("Digite a data ou F4 para o calendário"));
        e->installEventFilter(this);
    }
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), area);
    filtrar->setObjectName(QStringLiteral("btnFiltrar"));
    connect(filtrar, &QPushButton::clicked, this, [this] { Recarregar(); });
    filtro->addWidget(edtLoc, 1);
    filtro->addWidget(cpDe);
    filtro->addWidget(cpAte);
    filtro->addWidget(filtrar);
    col->addLayout(filtro);
    m_modelo = new TModeloConsulta(this);
    dgOS = new TGradeBS(area);
    dgOS->setObjectName(QStringLiteral("dgOS"));
    dgOS->SetSomenteLeitura(true);
    dgOS->SetBotaoIncluir(false);
    dgOS->SetTextoVazio(QString::fromUtf8("Nenhuma O.S no período"));
    dgOS->setModel(m_modelo);
    dgOS->SetDestacarOrdenada(true);
    dgOS->SetSoAOrdenadaEmNegrito(true);
    dgOS->horizontalHeader()->setSortIndicatorShown(true);
    connect(dgOS->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ClicarTitulo(c); });
    connect(dgOS, &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
    // The situation as a tag of its colour over the row's background.
    connect(dgOS, &TGradeBS::AoDesenharCelula, this, [this](QPainter* p, const QRect& r, const QModelIndex& i) {
        const int colSit = static_cast<int>(m_modelo->Campos().indexOf(QStringLiteral("SIT")));
        if (i.column() != 1 || colSit < 0 || i.row() >= m_modelo->rowCount()) return;
        const QString letra = m_modelo->Valor(i.row(), colSit).toString().trimmed();
        PintarLinhaSemRealce(*p, dgOS, i, r, 1);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QCor(Neutro::Linha));
        DesenharEtiquetaNaCelula(*p, r, SituacaoNaLinha(i.row()), CorDaSituacao(letra));
    });
    auto* whats = new QAction(QStringLiteral("Enviar WhatsApp ao cliente..."), dgOS);
    whats->setObjectName(QStringLiteral("acWhats"));
    connect(whats, &QAction::triggered, this, [this] { EnviarWhats(); });
    dgOS->addAction(whats);
    dgOS->setContextMenuPolicy(Qt::ActionsContextMenu);
    col->addWidget(dgOS, 1);
    quadro = new TQuadroKanban(area);
    quadro->TextoVazio = QStringLiteral("Nenhuma O.S");
    quadro->hide();
    connect(quadro, &TQuadroKanban::AbrirCartao, this, [this](int os) {
        if (PosicionarEm(os)) Visualizar();
    });
    connect(quadro, &TQuadroKanban::SoltarCartao, this, [this](int os, const QString& chave) { SoltarNoQuadro(os, chave); });
    col->addWidget(quadro, 1);
    auto* rodapeGrade = new QHBoxLayout;
    lblQtd = new QLabel(area);
    lblQtd->setObjectName(QStringLiteral("lblQtd"));
    lblTotal = new QLabel(area);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    rodapeGrade->addWidget(lblQtd);
    rodapeGrade->addStretch();
    rodapeGrade->addWidget(lblTotal);
    col->addLayout(rodapeGrade);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    btNova = CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Nova O.S"), QStringLiteral("Abre uma O.S nova"), [this] { Nova(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F3 · Alterar"), QStringLiteral("Altera (ou reabre) a O.S"),
                                   [this] { Alterar(); }, fnEditar);
    btFaturar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F9 · Faturar"), QStringLiteral("Fatura a O.S concluída"),
                                   [this] { Faturar(); }, fnGravar);
    btImprimir = CriarBotaoDaFuncao(barra, QString::fromUtf8("F7 · Imprimir"), QStringLiteral("Documento da O.S (A4 ou 80mm)"),
                                    [this] { Imprimir(); }, fnImprimir);
    btCancelar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Cancelar"), QStringLiteral("Cancela a O.S ou reprova o orçamento"),
                                    [this] { Cancelar(); }, fnCancelar);
    btExcluir = CriarBotaoDaFuncao(barra, QStringLiteral("Excluir"), QStringLiteral("Exclui a O.S"), [this] { Excluir(); }, fnExcluir);
    btVisualizar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F11 · Visualizar"),
                                      QString::fromUtf8("F11 · Visualizar -- mostra o detalhe da O.S"), [this] { Visualizar(); },
                                      fnConsultar);
    btKanban = CriarBotaoDaFuncao(barra, QString::fromUtf8("F8 · Kanban"),
                                  QString::fromUtf8("F8 · Kanban -- quadro por situação: arraste a O.S para mudar o status"),
                                  [this] { AlternarQuadro(); }, fnNeutro);
    btKanban->setObjectName(QStringLiteral("btnKanban"));
    btAtualizar = CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Atualizar"), QStringLiteral("F5 · Atualizar -- recarrega a lista"),
                                     [this] {
                                         TBotaoOcupado ocupado(btAtualizar);
                                         Recarregar();
                                         edtLoc->setFocus();
                                     },
                                     fnAtualizar);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    // The user's rights on the screen: an action without its right is hidden and does nothing.
    const TDireitosTela direitos = DireitosDaTela(m_dados, QStringLiteral("MnServicos"), objectName());
    m_incluir = direitos.Incluir;
    m_editar = direitos.Editar;
    m_excluir = direitos.Excluir;
    btNova->setVisible(m_incluir);
    btAlterar->setVisible(m_editar);
    btCancelar->setVisible(m_excluir);
    btExcluir->setVisible(m_excluir);
    InstalarFocoSublinhado(this);
}

TFiltroListaOS TfrmConsOS::Filtro() const {
    TFiltroListaOS f;
    f.Empresa = m_dados.idEmpresa;
    f.De = cpDe->date();
    f.Ate = cpAte->date();
    f.Coluna = Coluna;
    f.Texto = edtLoc->text();
    f.Situacao = kSituacaoDaAba[std::clamp(abas->currentIndex(), 0, 5)];
    f.Ordem = Ordem;
    f.Descendente = Descendente;
    return f;
}

void TfrmConsOS::ClicarTitulo(int coluna) {
    if (coluna < 0 || coluna > 7) return;
    TFiltroListaOS f = Filtro();
    ClicarTituloListaOS(f, coluna);
    Ordem = f.Ordem;
    Descendente = f.Descendente;
    Coluna = coluna;
    {
        const QSignalBlocker semCarga(edtLoc);
        edtLoc->clear();
    }
    Recarregar();
}

void TfrmConsOS::AtualizarTitulos() {
    for (int i = 0; i < dgOS->QtdColunas(); ++i) {
        TColunaBS* c = dgOS->Coluna(i);
        c->SetVisivel(i < 8);
        if (i >= 8) continue;
        c->SetTitulo(QString::fromUtf8(kTitulos[i]));
        c->SetLargura(kLarguras[i]);
    }
    if (dgOS->QtdColunas() > 7) dgOS->Coluna(7)->Formato = QStringLiteral("R$ ,0.00");
    if (dgOS->QtdColunas() > 1) dgOS->Coluna(1)->AlinhamentoTitulo = Qt::AlignHCenter;
    dgOS->horizontalHeader()->setSortIndicator(Ordem, Descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
    edtLoc->setPlaceholderText(DicaDaBusca(Coluna));
    edtLoc->setToolTip(DicaDaBusca(Coluna));
}

void TfrmConsOS::AtualizarCartoes(const TContadoresOS& c) {
    cartaoOrcamento->setText(QString::fromUtf8("ORÇAMENTOS  %1").arg(c.Orcamentos));
    cartaoAberta->setText(QStringLiteral("EM ABERTO  %1").arg(c.Abertas));
    cartaoConcluida->setText(QString::fromUtf8("CONCLUÍDAS  %1").arg(c.Concluidas));
    cartaoFaturada->setText(QStringLiteral("FATURADAS  %1").arg(c.Faturadas));
    cartaoCancelada->setText(QStringLiteral("CANCELADAS  %1").arg(c.Canceladas));
    cartaoOrcamento->setVisible(MostrarCartaoOrcamentosOS(m_dados, c));
}

void TfrmConsOS::AtualizarResumo(const TFiltroListaOS& f) {
    try {
        const TResumoListaOS r = ResumirListaOS(m_dados, f);
        lblQtd->setText(FormatarNumero(QVariant(r.Quantidade), QStringLiteral(",0")) + QString::fromUtf8(" O.S no período"));
        lblTotal->setText(QStringLiteral("R$ ") + MoedaComMilhar(r.Total));
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("OS"), QStringLiteral("resumo da lista"), MensagemDaExcecao(e));
        lblQtd->clear();
        lblTotal->clear();
    }
}

bool TfrmConsOS::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (o != edtLoc) return QWidget::eventFilter(o, e);
    if (m_modelo->rowCount() > 0 && SetaMoveNaGrade(k, dgOS, 0)) return true;
    // The code column takes digits only; the total column digits and the comma.
    const QString t = k->text();
    if ((Coluna == 0 || Coluna == 7) && !t.isEmpty() && t[0].isPrint() && !(t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')) &&
        !(Coluna == 7 && t[0] == QLatin1Char(',')))
        return true;
    return QWidget::eventFilter(o, e);
}

void TfrmConsOS::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Recarregar();
    edtLoc->setFocus();
}

int TfrmConsOS::OSAtual() const {
    const QModelIndex i = dgOS->currentIndex();
    const int coluna = static_cast<int>(m_modelo->Campos().indexOf(QStringLiteral("CODIGO")));
    if (!i.isValid() || coluna < 0) return 0;
    return m_modelo->Valor(i.row(), coluna).toInt();
}

QString TfrmConsOS::SituacaoNaLinha(int linha) const {
    const int colSit = static_cast<int>(m_modelo->Campos().indexOf(QStringLiteral("SIT")));
    if (colSit < 0 || linha < 0 || linha >= m_modelo->rowCount()) return {};
    return NomeDaSituacao(m_modelo->Valor(linha, colSit).toString().trimmed());
}

QString TfrmConsOS::SituacaoAtual() const {
    const int os = OSAtual();
    return os > 0 ? LerCabecalhoOS(m_dados, os).Situacao : QString();
}

void TfrmConsOS::Recarregar() {
    const int manter = OSAtual();
    TFiltroListaOS f = Filtro();
    f.PorParte = PesquisaPorParteOS(m_dados);
    m_modelo->CarregarSobDemanda(ConsultarListaOS(m_dados, f));
    AtualizarTitulos();
    AjustarColunasElasticas(dgOS, QStringLiteral("NOME=45;DESCRICAO=55"));
    if (m_modelo->rowCount() > 0 && !PosicionarEm(manter)) dgOS->setCurrentIndex(m_modelo->index(0, 0));
    AtualizarResumo(f);
    AtualizarCartoes(ContarOS(m_dados, f));
    if (quadro->isVisible()) MontarQuadro();
}

bool TfrmConsOS::PosicionarEm(int os) {
    const int colCod = static_cast<int>(m_modelo->Campos().indexOf(QStringLiteral("CODIGO")));
    for (int r = 0; r < m_modelo->rowCount() && colCod >= 0; ++r)
        if (m_modelo->Valor(r, colCod).toInt() == os) {
            dgOS->setCurrentIndex(m_modelo->index(r, colCod));
            return true;
        }
    return false;
}

void TfrmConsOS::AlternarQuadro() {
    const bool mostrar = !quadro->isVisible();
    dgOS->setVisible(!mostrar);
    quadro->setVisible(mostrar);
    btKanban->SetCaption(mostrar ? QString::fromUtf8("F8 · Lista") : QString::fromUtf8("F8 · Kanban"));
    btKanban->SetHint(mostrar ? QString::fromUtf8("F8 · Lista -- volta para a grade")
                                 : QString::fromUtf8("F8 · Kanban -- quadro por situação: arraste a O.S para mudar o status"));
    if (mostrar) MontarQuadro();
}

void TfrmConsOS::MontarQuadro() {
    // The board shows every listed order, not only the rows the grid has read.
    while (m_modelo->canFetchMore({})) m_modelo->fetchMore({});
    quadro->Limpar();
    for (const TColunaQuadroOS& c : ColunasDoQuadroOS(m_dados)) quadro->AddColuna(c.Letra, c.Descricao, CorDaSituacao(c.Letra));
    const QStringList campos = m_modelo->Campos();
    const int colCod = int(campos.indexOf(QStringLiteral("CODIGO"))), colNome = int(campos.indexOf(QStringLiteral("NOME"))),
              colTot = int(campos.indexOf(QStringLiteral("TOTAL_GERAL"))), colSit = int(campos.indexOf(QStringLiteral("SIT")));
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        const int os = m_modelo->Valor(r, colCod).toInt();
        // The grid shows the situation's name; the board needs its letter.
        const QString letra = m_modelo->Valor(r, colSit).toString().trimmed();
        if (!quadro->TemColuna(letra)) quadro->AddColuna(letra, NomeDaSituacao(letra), CorDaSituacao(letra));
        quadro->AddCartao(letra, os, QStringLiteral("OS ") + QString::number(os), m_modelo->Valor(r, colNome).toString().trimmed(),
                          QStringLiteral("R$ ") + MoedaComMilhar(TCampo::ComoDecimal(m_modelo->Valor(r, colTot))));
    }
    quadro->Montado();
}

void TfrmConsOS::SoltarNoQuadro(int os, const QString& letra) {
    // Never rebuild the board inside its own drop event.
    if (letra.compare(SituacaoOS::Cancelada, Qt::CaseInsensitive) == 0) {
        QTimer::singleShot(0, this, [this, os] {
            if (PosicionarEm(os)) Cancelar();
            Recarregar();
        });
        return;
    }
    TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, os, letra.toUpper(), false);
    if (!r.Sucesso && r.FaltouSupervisor &&
        SupervisorAutorizouOS(m_dados, QString::fromUtf8("Mudar a situação da O.S. arrastando no quadro.")))
        r = TOSController::MudarStatusPorEspelho(m_dados, os, letra.toUpper(), true);
    if (!r.Sucesso && !r.Mensagem.isEmpty()) Avisar(kAtencao, r.Mensagem);
    QTimer::singleShot(0, this, [this] { Recarregar(); });
}

void TfrmConsOS::Mostrar(QDialog& editor) {
    if (MostrarEditor) MostrarEditor(editor);
    else editor.exec();
}

void TfrmConsOS::AbrirEditor(int os, int modo) {
    {
        TfrmCadOS editor(m_dados, os, static_cast<TModoCadOS>(modo), this);
        Mostrar(editor);
    }
    Recarregar();
    edtLoc->setFocus();
}

void TfrmConsOS::Nova() {
    if (!m_incluir) return;
    const int os = NovaOS(m_dados);
    AbrirEditor(os, static_cast<int>(TModoCadOS::Inclusao));
}

void TfrmConsOS::Alterar() {
    const int os = OSAtual();
    if (!m_editar || os <= 0) return;
    TBotaoOcupado ocupado(btAlterar);
    const QString sit = SituacaoAtual();
    if (sit == SituacaoOS::Cancelada) {
        Avisar(kAtencao, QString::fromUtf8("Não é possível alterar OS Cancelada!"));
        return;
    }
    if (sit == SituacaoOS::Concluida) {
        if (!Confirmar(QStringLiteral("Reabrir O.S"),
                       QString::fromUtf8("Esta O.S está CONCLUÍDA. Alterá-la vai REABRIR a O.S: o estoque das peças é estornado "
                                         "agora e volta a ser baixado quando você concluir de novo.\r\n\r\nDeseja reabrir?")))
            return;
        if (!SupervisorAutorizouOS(m_dados, QString::fromUtf8("Alterar uma Ordem de Serviço já concluída."))) return;
        if (TOSController::SaldoPendenteOS(m_dados, os) <= Decimal() &&
            TOSController::TotalRecebidoOS(m_dados, os) + TOSController::TotalParceladoOS(m_dados, os) > Decimal())
            Informar(QStringLiteral("Reabertura"),
                     QString::fromUtf8("Esta OS já foi recebida por completo. Reabrir NÃO altera o financeiro.\r\n\r\nDica: se você "
                                       "só quer encerrá-la sem emitir nota, não precisa reabrir. Use o botão F9 · Faturar e escolha "
                                       "\"Encerrar sem emissão\"."));
        const TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, os, SituacaoOS::Aberta, m_dados.vAutorizar);
        if (!r.Sucesso) {
            Avisar(kAtencao, r.Mensagem);
            Recarregar();
            return;
        }
    }
    AbrirEditor(os, static_cast<int>(TModoCadOS::Alteracao));
}

void TfrmConsOS::Visualizar() {
    const int os = OSAtual();
    if (os <= 0) return;
    TBotaoOcupado ocupado(btVisualizar);
    AbrirEditor(os, static_cast<int>(TModoCadOS::Visualizacao));
}

void TfrmConsOS::EnviarWhats() {
    const int os = OSAtual();
    if (os > 0) AbrirWhatsOS(m_dados, os, {}, this);
}

namespace {
// The quote goes with the printed page as a PDF beside it; without one the
// message goes alone (the reason is logged).
QString PdfDoDocumentoOS(const QString& html, int os) {
    QString pdf, motivo;
    if (!GanchosRelatorio().GerarPdf) return {};
    if (GanchosRelatorio().GerarPdf(html, QStringLiteral("OS ") + QString::number(os), pdf, motivo)) return pdf;
    LogErro(QStringLiteral("OS"), QStringLiteral("PDF do orcamento para o WhatsApp"), motivo);
    return {};
}
}  // namespace

void TfrmConsOS::Imprimir() {
    const int os = OSAtual();
    if (os <= 0) return;
    TBotaoOcupado ocupado(btImprimir);
    QString msg;
    const QString arquivo = GravarDocumentoOS(m_dados, os, msg);
    if (arquivo.isEmpty()) {
        Avisar(kAtencao, msg);
        return;
    }
    if (GanchosRelatorio().Exibir)
        GanchosRelatorio().Exibir(arquivo, QStringLiteral("OS ") + QString::number(os), {},
                                  TOSController::TelefoneClienteOS(m_dados, os), LerCabecalhoOS(m_dados, os).Nome);
    if (SituacaoAtual() == SituacaoOS::Orcamento)
        OferecerWhatsOS(m_dados, os, QStringLiteral("ORCAMENTO"),
                        QString::fromUtf8("Enviar o orçamento ao cliente por WhatsApp para aprovação?"), this,
                        [&] { return PdfDoDocumentoOS(arquivo, os); });
}

void TfrmConsOS::Faturar() {
    const int os = OSAtual();
    if (os <= 0) return;
    TBotaoOcupado ocupado(btFaturar);
    try {
        FaturarOSInterativo(m_dados, os, this);
    } catch (...) {
        Recarregar();
        throw;
    }
    Recarregar();
}

void TfrmConsOS::Cancelar() {
    const int os = OSAtual();
    if (!m_excluir || os <= 0) return;
    TBotaoOcupado ocupado(btCancelar);
    const QString sit = SituacaoAtual();
    if (sit == SituacaoOS::Cancelada) {
        Avisar(kAtencao, QStringLiteral("OS já está CANCELADO!"));
        return;
    }
    m_dados.vAutorizar = false;
    if (sit == SituacaoOS::Concluida &&
        !SupervisorAutorizouOS(m_dados, QString::fromUtf8("Cancelar uma Ordem de Serviço já concluída.")))
        return;
    const bool orcamento = sit == SituacaoOS::Orcamento;
    if (!Confirmar(kConfirmacao, orcamento ? QStringLiteral("REPROVAR este orçamento?") : QStringLiteral("Tem certeza que CANCELAR OS?")))
        return;
    if (TOSController::ComissaoPagaDaOS(m_dados, os)) {
        Avisar(kAtencao, QString::fromUtf8("Esta OS tem comissão de técnico já paga no Contas a Pagar. Estorne a baixa da comissão "
                                           "antes de cancelar."));
        return;
    }
    if (TOSController::TotalRecebidoOS(m_dados, os) + TOSController::TotalParceladoOS(m_dados, os) > Decimal() &&
        !Confirmar(kConfirmacao, QString::fromUtf8("Esta OS possui valores recebidos ou parcelados no contas a receber.\r\nESTORNAR "
                                                   "o financeiro (saída no caixa + exclusão das parcelas em aberto) e prosseguir "
                                                   "com o cancelamento?")))
        return;
    QString aviso;
    TResultadoTransicaoOS r = TOSController::CancelarOS(m_dados, os, m_dados.vAutorizar, aviso);
    if (!r.Sucesso && r.FaltouSupervisor &&
        SupervisorAutorizouOS(m_dados, QString::fromUtf8("Cancelar a Ordem de Serviço.")))
        r = TOSController::CancelarOS(m_dados, os, true, aviso);
    if (!r.Sucesso) {
        Avisar(kAtencao, r.Mensagem);
        return;
    }
    if (!aviso.isEmpty()) Avisar(QStringLiteral("Boleto em remessa"), aviso);
    if (!orcamento) {
        Recarregar();
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("OS Cancelado Com Sucesso!"));
        return;
    }
    QString motivo;
    PedirTexto(QString::fromUtf8("Reprovação do orçamento"), {}, QStringLiteral("Motivo (opcional):"), motivo);
    try {
        TOSController::GravarEvento(m_dados, os, QStringLiteral("REPROVACAO"),
                                    (QString::fromUtf8("Orçamento reprovado. ") + motivo.trimmed()).trimmed());
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("OS"), QStringLiteral("evento de reprovacao nao gravado"), MensagemDaExcecao(e));
    }
    Recarregar();
    Avisar(kAtencao, QString::fromUtf8("Orçamento reprovado."));
}

void TfrmConsOS::Excluir() {
    const int os = OSAtual();
    if (!m_excluir || os <= 0) return;
    TBotaoOcupado ocupado(btExcluir);
    if (!Confirmar(QStringLiteral("Excluir O.S"), QStringLiteral("Excluir DEFINITIVAMENTE a OS %1?").arg(os) + QStringLiteral("\r\n") +
                                                      QString::fromUtf8("Itens, checklist, anexos e linha do tempo serão apagados. "
                                                                        "Não há desfazer.")))
        return;
    if (!SupervisorAutorizouOS(m_dados, QString::fromUtf8("Excluir uma Ordem de Serviço."))) return;
    QString msg;
    if (TOSController::ExcluirOS(m_dados, os, msg)) {
        Informar(QStringLiteral("Excluir O.S"), QString::fromUtf8("OS excluída."));
        Recarregar();
    } else {
        Avisar(QStringLiteral("Excluir O.S"), msg);
    }
}

void TfrmConsOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Nova(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F9: Faturar(); return;
    case Qt::Key_F4: Cancelar(); return;
    case Qt::Key_F7: Imprimir(); return;
    case Qt::Key_F11: Visualizar(); return;
    case Qt::Key_F5: btAtualizar->Click(); return;
    case Qt::Key_F8: AlternarQuadro(); return;
    case Qt::Key_F6: edtLoc->setFocus(); return;
    case Qt::Key_F12: cpDe->setFocus(); return;
    default: QWidget::keyPressEvent(e);
    }
}
