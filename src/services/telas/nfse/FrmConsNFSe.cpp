#include "services/telas/nfse/FrmConsNFSe.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "core/data/Rede.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "services/nfse/ConsoleNFSe.h"
#include "services/nfse/DanfsePaginaNFSe.h"
#include "services/nfse/DmNFSe.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/WhatsApp.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("NFSe");
const char* kAbas[] = {"Todas", "Pendentes", "Autorizadas", "Canceladas", "Com erro"};
const char* kSituacoes[] = {"", "1", "2", "3", "4"};

// The colour of a situation's tag and card (any other word: the pending blue).
TCor CorDaSituacao(const QString& palavra) {
    if (palavra == QLatin1String("AUTORIZADA")) return 0x198754;
    if (palavra == QLatin1String("CANCELADA")) return 0x6C757D;
    if (palavra == QLatin1String("ERRO")) return 0xDC3545;
    return 0x0D6EFD;
}

QString Moeda(const Decimal& v) {
    return QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', 2);
}

QLabel* Contador(QWidget* pai, QHBoxLayout* l, const char* nome, const QString& palavra, const char* cor) {
    auto* caixa = new QLabel(pai);
    caixa->setObjectName(QLatin1String(nome));
    caixa->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 6px; padding: 6px 12px; font-weight: bold; }")
                             .arg(QLatin1String(cor)));
    caixa->setProperty("palavra", palavra);
    l->addWidget(caixa);
    return caixa;
}

// The button that runs a long action is disabled while it runs, and again enabled on every way out.
class TBotaoOcupado {
public:
    explicit TBotaoOcupado(TBotaoBS* b) : m_b(b) { m_b->setEnabled(false); }
    ~TBotaoOcupado() { m_b->setEnabled(true); }

private:
    TBotaoBS* m_b;
};
}  // namespace

std::function<void(const QString&)>& AbrirArquivoDoConsole() {
    static std::function<void(const QString&)> abrir = [](const QString& pdf) { QDesktopServices::openUrl(QUrl::fromLocalFile(pdf)); };
    return abrir;
}

TfrmConsNFSe::TfrmConsNFSe(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConsNFSe"));
    setWindowTitle(QStringLiteral("NFS-e Emitidas"));
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("NFS-e Emitidas"),
                                    QStringLiteral("Consulta, cancelamento e DANFSE das notas de serviço emitidas pela O.S.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    auto* cartoes = new QHBoxLayout;
    lbPendentes = Contador(area, cartoes, "lbPendentes", QStringLiteral("PENDENTES"), "#0D6EFD");
    lbAutorizadas = Contador(area, cartoes, "lbAutorizadas", QStringLiteral("AUTORIZADAS"), "#198754");
    lbCanceladas = Contador(area, cartoes, "lbCanceladas", QStringLiteral("CANCELADAS"), "#6C757D");
    lbComErro = Contador(area, cartoes, "lbComErro", QStringLiteral("COM ERRO"), "#DC3545");
    int aba = 1;
    for (QLabel* c : {lbPendentes, lbAutorizadas, lbCanceladas, lbComErro}) {
        c->setProperty("aba", aba++);
        c->setCursor(Qt::PointingHandCursor);
        c->installEventFilter(this);
    }
    cartoes->addStretch(1);
    la->addLayout(cartoes);
    barraFiltros = new QWidget(area);
    barraFiltros->setObjectName(QStringLiteral("barraFiltros"));
    barraFiltros->setFixedHeight(47);
    barraFiltros->installEventFilter(this);
    QWidget* const filtros = barraFiltros;
    edBusca = new QLineEdit(filtros);
    edBusca->setObjectName(QStringLiteral("edBusca"));
    edBusca->setPlaceholderText(QStringLiteral("Nome do cliente"));
    edBusca->setToolTip(QStringLiteral("Clique aqui (ou F3) para procurar pelo nome do cliente"));
    edBusca->setMaxLength(100);
    connect(edBusca, &QLineEdit::returnPressed, this, [this] { CarregarLista(); });
    const QDate hoje = Relogio::Agora().date();
    edInicio = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), filtros);
    edFim = new QDateEdit(hoje, filtros);
    for (QDateEdit* e : {edInicio, edFim}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setFixedWidth(140);
    }
    edInicio->setObjectName(QStringLiteral("edInicio"));
    edFim->setObjectName(QStringLiteral("edFim"));
    btFiltrar = CriarBotaoDaFuncao(filtros, QStringLiteral("Filtrar"), QStringLiteral("Aplica o período e a busca"),
                                   [this] { CarregarLista(); }, fnConsultar);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    lbPeriodo = new QLabel(QStringLiteral("Período"), filtros);
    lbAte = new QLabel(QStringLiteral("até"), filtros);
    abas = new QTabBar(filtros);
    abas->setObjectName(QStringLiteral("abas"));
    abas->setExpanding(false);
    for (const char* a : kAbas) abas->addTab(QString::fromUtf8(a));
    connect(abas, &QTabBar::currentChanged, this, [this] { CarregarLista(); });
    la->addWidget(barraFiltros);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("gridNFSe"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    grade->viewport()->installEventFilter(this);
    // The situation as a tag in its colour, over the row's own background.
    connect(grade, &TGradeBS::AoDesenharCelula, this, [this](QPainter* p, const QRect& r, const QModelIndex& i) {
        if (i.column() != 2 || i.row() >= m_modelo->rowCount()) return;
        PintarLinhaSemRealce(*p, grade, i, r, i.column());
        const QString palavra = m_modelo->Valor(i.row(), 2).toString().trimmed();
        DesenharEtiquetaNaCelula(*p, r, palavra, CorDaSituacao(palavra));
    });
    la->addWidget(grade, 1);
    lbRodape = new QLabel(area);
    lbRodape->setObjectName(QStringLiteral("lbRodape"));
    la->addWidget(lbRodape, 0, Qt::AlignRight);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Cancelar"), QStringLiteral("F4 · Cancelar -- cancela na prefeitura a NFS-e autorizada"),
                                    [this] { Cancelar(); }, fnCancelar);
    btAtualizar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Atualizar"), QStringLiteral("F5 · Atualizar -- recarrega a lista"),
                                     [this] { CarregarLista(); }, fnAtualizar);
    btConsultar = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Consultar"), QStringLiteral("Consulta a NFS-e na prefeitura e atualiza a situação"),
                                     [this] { Consultar(); }, fnConsultar);
    btLink = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Abrir link"), QStringLiteral("F7 · Abrir link -- abre a NFS-e no site da prefeitura"),
                                [this] { AbrirLink(); }, fnNeutro);
    btXml = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Ver XML"), QStringLiteral("F8 · Ver XML -- mostra o XML da NFS-e selecionada"),
                               [this] { VerXml(); }, fnNeutro);
    btDanfse = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · DANFSE"), QStringLiteral("F9 · DANFSE -- gera o PDF da NFS-e selecionada"),
                                  [this] { Danfse(); }, fnImprimir);
    btDanfse->setObjectName(QStringLiteral("btDanfse"));
    btWhats = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · WhatsApp"), QStringLiteral("F10 · WhatsApp -- envia a DANFSE ao tomador"),
                                 [this] { EnviarWhats(); }, fnImprimir);
    btWhats->setObjectName(QStringLiteral("btWhats"));
    btExcluirNfse = CriarBotaoDaFuncao(rodape, QStringLiteral("Excluir registro"),
                                       QStringLiteral("Descarta o registro pendente ou com erro que a prefeitura nunca aceitou"),
                                       [this] { Excluir(); }, fnExcluir);
    btSair = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btConsultar->setObjectName(QStringLiteral("btConsultar"));
    btExcluirNfse->setObjectName(QStringLiteral("btExcluirNfse"));
    // The bar places its buttons itself and has no size of its own: without
    // a height the list takes the whole page and the buttons are never seen.
    rodape->setFixedHeight(64);
    caixa->addWidget(rodape);
    CarregarLista();
    edBusca->setFocus();
}

TfrmConsNFSe::~TfrmConsNFSe() = default;

// The taker and the reason share what the other columns leave of the grid's width.
void TfrmConsNFSe::AjustarColunas() {
    if (grade->QtdColunas() == 0) return;
    AjustarColunasElasticas(grade, QStringLiteral("CLIENTE=55;MOTIVO=45"));
    grade->AlinharTitulosNumericos();
}

bool TfrmConsNFSe::eventFilter(QObject* o, QEvent* e) {
    if (grade && o == grade->viewport() && e->type() == QEvent::Resize) {
        AjustarColunas();
    } else if (o == barraFiltros && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
        PosicionarFiltros();
    } else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
               o->property("aba").isValid()) {
        // A card selects its situation's tab; on the tab already selected it reloads.
        const int aba = o->property("aba").toInt();
        if (abas->currentIndex() == aba)
            CarregarLista();
        else
            abas->setCurrentIndex(aba);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// The tabs at the bar's right; the search box takes what is left (140 to 240
// px), and the labels of the period show only when there is room for them.
void TfrmConsNFSe::PosicionarFiltros() {
    const int largura = barraFiltros->width(), altura = barraFiltros->height();
    const QSize t = abas->sizeHint();
    const int xAbas = largura - 14 - t.width();
    abas->setGeometry(xAbas, (altura - 40) / 2, t.width(), 40);
    const int r = xAbas - 16;
    const bool rotulos = r - 500 >= 140;
    const int w = qBound(140, rotulos ? r - 500 : r - 414, 240);
    constexpr int kTopo = 7, kAltura = 33;
    edBusca->setGeometry(36, kTopo, w + 8, kAltura);
    int x = 52 + w;
    lbPeriodo->setVisible(rotulos);
    lbAte->setVisible(rotulos);
    if (rotulos) {
        lbPeriodo->setGeometry(x, kTopo, 52, kAltura);
        x += 56;
    }
    edInicio->setGeometry(x - 4, kTopo, 140, kAltura);
    x += 140;
    if (rotulos) {
        lbAte->setGeometry(x, kTopo, 26, kAltura);
        x += 30;
    }
    edFim->setGeometry(x - 4, kTopo, 140, kAltura);
    x += 144;
    btFiltrar->setGeometry(x - 4, kTopo, 86, kAltura);
}

void TfrmConsNFSe::CarregarLista() {
    if (edInicio->date() > edFim->date()) {
        Avisar(QStringLiteral("Período inválido"), QStringLiteral("A data inicial está depois da final. Corrija o período e filtre de novo."));
        return;
    }
    LogPasso(kArea, QStringLiteral("lista de NFS-e emitidas"),
             edInicio->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + edFim->date().toString(QStringLiteral("dd/MM/yyyy")));
    TFiltroConsoleNFSe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.busca = edBusca->text();
    f.situacao = QString::fromLatin1(kSituacoes[qBound(0, abas->currentIndex(), 4)]);
    try {
        auto q = ConsoleNFSe::Listar(d.Conexao, f);
        m_modelo->Carregar(*q);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("lista de NFS-e emitidas"), MensagemDaExcecao(e));
    }
    static const QStringList titulos = {"Código", "OS", "Situação", "RPS", "Nº NFS-e", "Emissão", "Cliente", "LC 116", "Valor", "ISS",
                                        "Motivo / Erro"};
    static const int larguras[] = {0, 50, 100, 60, 90, 86, 337, 70, 90, 70, 276};
    for (int i = 0; i < grade->QtdColunas() && i < titulos.size(); ++i)
        if (TColunaBS* c = grade->Coluna(i)) {
            c->SetTitulo(titulos[i]);
            if (i > 0) c->SetLargura(larguras[i]);
        }
    grade->setColumnHidden(0, true);
    AjustarColunas();
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    AtualizarContadores();
}

void TfrmConsNFSe::AtualizarContadores() {
    TFiltroConsoleNFSe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.busca = edBusca->text();
    TContadoresNFSe c;
    try {
        c = ConsoleNFSe::Contar(d.Conexao, f);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("contadores da lista"), MensagemDaExcecao(e));
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const std::pair<QLabel*, int> cartoes[] = {{lbPendentes, c.pendentes}, {lbAutorizadas, c.autorizadas}, {lbCanceladas, c.canceladas},
                                               {lbComErro, c.comErro}};
    for (const auto& [rotulo, n] : cartoes) rotulo->setText(br.toString(n) + QLatin1Char(' ') + rotulo->property("palavra").toString());
    const int aba = abas->currentIndex();
    const int n = aba == 0 ? c.total : std::array{c.total, c.pendentes, c.autorizadas, c.canceladas, c.comErro}[qBound(0, aba, 4)];
    QString texto = n == 1 ? QStringLiteral("1 NFS-e no período") : br.toString(n) + QStringLiteral(" NFS-e no período");
    texto += QStringLiteral("   AUTORIZADAS ") + Moeda(aba == 0 || aba == 2 ? c.valorAutorizadas : Decimal());
    const Decimal canceladas = aba == 0 || aba == 3 ? c.valorCanceladas : Decimal();
    if (canceladas > Decimal()) texto += QStringLiteral("   CANCELADAS ") + Moeda(canceladas);
    lbRodape->setText(texto);
}

int TfrmConsNFSe::CodigoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 0).toInt() : 0;
}

void TfrmConsNFSe::Consultar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    TBotaoOcupado ocupado(btConsultar);
    QString msg, numero;
    bool ok = false;
    try {
        TDmNFSe& nfse = DmNFSe(d);
        if (nfse.PendentePedeNumeroIPM(codigo)) {
            const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
            if (!PedirTexto(QStringLiteral("Consultar NFS-e"), QStringLiteral("Número da NFS-e"),
                            QStringLiteral("A prefeitura (IPM) não consulta a nota pelo RPS. Informe o número da NFS-e que o portal da "
                                           "prefeitura mostra para o RPS %1.\r\nAntes de gravar, o sistema confere prestador, tomador e "
                                           "valor.")
                                .arg(r.rps),
                            numero, 15, {}, true) ||
                numero.trimmed().isEmpty())
                return;
        }
        ok = nfse.HidratarNotaOficial(codigo, msg, true, numero.trimmed());
    } catch (const std::exception& e) {
        msg = MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("consulta da NFS-e"), msg);
    }
    if (ok) {
        InformarSucesso(QStringLiteral("NFS-e atualizada"), QStringLiteral("A nota foi atualizada com o XML oficial da prefeitura.\r\n") + msg);
        CarregarLista();
    } else {
        Avisar(QStringLiteral("Consulta sem sucesso"), msg);
    }
}

void TfrmConsNFSe::Cancelar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
    if (r.situacao != SituacaoNFSe::Autorizada) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Somente NFS-e AUTORIZADA pode ser cancelada."));
        return;
    }
    QString motivo;
    if (!PedirTexto(QStringLiteral("Cancelar NFS-e ") + r.numero, QStringLiteral("Justificativa do cancelamento"),
                    QStringLiteral("Diga por que a nota está sendo cancelada. São no mínimo 15 caracteres, e o texto fica gravado no "
                                   "cancelamento."),
                    motivo, 255, {}, false, AvaliarJustificativaSefaz, QStringLiteral("Continuar")))
        return;
    if (motivo.trimmed().size() < 15) return;
    if (!Confirmar(QStringLiteral("Cancelar NFS-e"),
                   QStringLiteral("Confirma o CANCELAMENTO da NFS-e %1 junto a prefeitura?").arg(r.numero)))
        return;
    TBotaoOcupado ocupado(btCancelar);
    QString msg;
    TDmNFSe& nfse = DmNFSe(d);
    bool aceito = false;
    try {
        aceito = nfse.CancelarNota(r.numero, r.codigoVerificacao, r.serie, r.rps, r.valor, r.emissao, nfse.GarantirChaveNacional(codigo),
                                   motivo.trimmed(), msg);
    } catch (const std::exception& e) {
        msg = MensagemDaExcecao(e);
    }
    if (!aceito) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Cancelamento NAO aceito:\r\n") + msg);
        return;
    }
    if (!nfse.MarcarCancelada(codigo, motivo, msg)) {
        Avisar(QStringLiteral("Atenção"), msg);
        CarregarLista();
        return;
    }
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("NFS-e cancelada com sucesso."));
    CarregarLista();
}

void TfrmConsNFSe::AbrirLink() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
    if (!ConsoleNFSe::LinkAbrivel(r.link)) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Esta NFS-e não tem um endereço de internet para abrir."));
        return;
    }
    QDesktopServices::openUrl(QUrl(r.link));
}

void TfrmConsNFSe::VerXml() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
    const QString texto = r.xml.trimmed();
    if (texto.isEmpty()) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Esta nota nao tem XML gravado (ainda nao transmitida ou o erro aconteceu antes do "
                                                            "envio). O motivo da recusa esta na coluna Motivo / Erro do grid."));
        return;
    }
    // The extension follows what the provider answered: JSON, XML or plain text.
    const QString extensao = texto.startsWith(QLatin1Char('{'))   ? QStringLiteral(".json")
                             : texto.startsWith(QLatin1Char('<')) ? QStringLiteral(".xml")
                                                                  : QStringLiteral(".txt");
    QString arquivo;
    try {
        const QString pasta = DmNFSe(d).RaizNFSe() + QStringLiteral("/Consulta");
        QDir().mkpath(pasta);
        arquivo = pasta + QStringLiteral("/nfse_%1").arg(codigo) + extensao;
        QSaveFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(r.xml.toUtf8()) < 0 || !f.commit())
            throw Excecao(QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(arquivo)));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        return;
    }
    if (AbrirArquivoDoConsole()) AbrirArquivoDoConsole()(arquivo);
}

namespace {
const QString kSoAutorizada = QStringLiteral("DANFSE disponível somente para NFS-e autorizada ou cancelada.");
bool AutorizadaOuCancelada(const QString& situacao) {
    return situacao == SituacaoNFSe::Autorizada || situacao == SituacaoNFSe::Cancelada;
}
}  // namespace

void TfrmConsNFSe::Danfse() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
    if (!AutorizadaOuCancelada(r.situacao)) {
        Avisar(QStringLiteral("Atenção"), kSoAutorizada);
        return;
    }
    TBotaoOcupado ocupado(btDanfse);
    if (DanfsePagina::XmlNoLeiauteIPM(r.xml)) {
        QString arquivo;
        DanfseHtml(true, arquivo);
        return;
    }
    QString arquivo, msg;
    if (!DmNFSe(d).GerarPDF(codigo, arquivo, msg)) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Nao foi possivel gerar a DANFSE:\r\n") + msg);
        return;
    }
    if (AbrirArquivoDoConsole()) AbrirArquivoDoConsole()(arquivo);
}

void TfrmConsNFSe::DanfseHtml(bool aMostrar, QString& oArquivo) {
    oArquivo.clear();
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TDadosDanfse dados = DanfsePagina::LerDadosDanfse(d, codigo);
    oArquivo = DanfsePagina::GravarPagina(dados, DanfsePagina::PastaDasPaginas());
    if (!aMostrar) return;
    if (!GanchosRelatorio().Exibir) {
        LogAviso(kArea, QStringLiteral("DANFSE HTML sem visualizador"), oArquivo);
        return;
    }
    const QPointer<TfrmConsNFSe> eu(this);
    GanchosRelatorio().Exibir(oArquivo, QStringLiteral("DANFSE ") + DanfsePagina::LerTagXml(dados.xml, QStringLiteral("numero_nfse")),
                              [eu] {
                                  if (eu) eu->ImprimirDanfse80mm();
                              },
                              dados.celular, dados.cliente);
}

void TfrmConsNFSe::ImprimirDanfse80mm() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TDadosDanfse dados = DanfsePagina::LerDadosDanfse(d, codigo);
    if (!AutorizadaOuCancelada(dados.situacao)) {
        Avisar(QStringLiteral("DANFSE 80mm"), kSoAutorizada);
        return;
    }
    const QStringList linhas = DanfsePagina::Linhas80mm(dados);
    const QString computador = d.nometerminal.trimmed().isEmpty() ? Getcomputer() : d.nometerminal.trimmed();
    const TTerminalImpressao terminal = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, computador);
    if (!ImpressaoNFe::ConfiguraImpressora(terminal)) {
        Avisar(QStringLiteral("DANFSE 80mm"), QStringLiteral("Terminal sem impressora térmica ESC/POS configurada.\r\nConfira em Configurações > "
                                                             "Central de Configurações > Este computador > Impressoras."));
        return;
    }
    try {
        ImpressaoNFe::ImprimirTextoNaBobina(terminal, linhas);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("DANFSE 80mm"), QStringLiteral("A impressora não recebeu a DANFSE: ") + MensagemDaExcecao(e));
        return;
    }
    LogInfo(kArea, QStringLiteral("DANFSE 80mm enviada a impressora"), QStringLiteral("NFS-e ") + dados.numero);
}

void TfrmConsNFSe::EnviarWhats() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
    if (!AutorizadaOuCancelada(r.situacao)) {
        Avisar(QStringLiteral("Atenção"), kSoAutorizada);
        return;
    }
    const QString numero = r.numero.isEmpty() ? QString::number(r.rps) : r.numero;
    LogPasso(kArea, QStringLiteral("F10 DANFSE por WhatsApp"), QStringLiteral("registro %1 | NFS-e %2").arg(codigo).arg(numero));
    QString pdf;
    {
        TBotaoOcupado ocupado(btWhats);
        if (DanfsePagina::XmlNoLeiauteIPM(r.xml)) {
            QString html, motivo;
            try {
                DanfseHtml(false, html);
            } catch (const std::exception& e) {
                motivo = MensagemDaExcecao(e);
            }
            if (html.isEmpty() && motivo.isEmpty()) motivo = QStringLiteral("o DANFSE HTML nao foi gravado");
            if (!html.isEmpty() && GanchosRelatorio().GerarPdf &&
                GanchosRelatorio().GerarPdf(html, QStringLiteral("DANFSE ") + numero, pdf, motivo)) {
                LogInfo(kArea, QStringLiteral("F10 anexa o DANFSE da tela em PDF"), QFileInfo(pdf).fileName());
            } else {
                pdf.clear();
                if (motivo.isEmpty()) motivo = QStringLiteral("sem o gerador de PDF da pagina");
                LogAviso(kArea, QStringLiteral("F10 sem o PDF do DANFSE da tela - vai o PDF do sistema, sem o Codigo da NBS"), motivo);
            }
        }
        if (pdf.isEmpty()) {
            QString msg;
            if (!DmNFSe(d).GerarPDF(codigo, pdf, msg)) {
                MostrarErro(QStringLiteral("Falha"), QStringLiteral("Nao foi possivel gerar a DANFSE:\r\n") + msg);
                return;
            }
        }
    }
    QString empresa;
    try {
        empresa = DmNFSe(d).LerCampoEmpresa(QStringLiteral("RAZAO"));
    } catch (const std::exception&) {
    }
    TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar NFS-e por WhatsApp"), r.celular.isEmpty() ? r.fone : r.celular,
                                QStringLiteral("Conforme solicitado, segue a nota fiscal de serviço número %1.").arg(numero), pdf,
                                QStringLiteral("NFSE"), r.cliente, empresa);
}

void TfrmConsNFSe::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (grade->contextMenuPolicy() == Qt::CustomContextMenu) return;
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("DANFSE 80mm (térmica)"), this, [this] { ImprimirDanfse80mm(); });
        menu.exec(grade->viewport()->mapToGlobal(p));
    });
}

// The question names what deleting each kind of record risks.
static QString PerguntaDaExclusao(const TRegistroNFSe& r) {
    const QString quebra = QStringLiteral("\r\n");
    QString t = QStringLiteral("Excluir DEFINITIVAMENTE o registro %1 (RPS %2)?").arg(r.codigo).arg(r.rps);
    if (r.situacao == SituacaoNFSe::Pendente && !r.protocolo.isEmpty())
        t += quebra + quebra + QStringLiteral("ATENÇÃO: este lote FOI recebido pela prefeitura (protocolo %1) e a NFS-e pode já existir lá.").arg(r.protocolo) +
             quebra + QStringLiteral("Use antes o CONSULTAR para buscar o número. Se excluir, o serviço volta a ser faturado e o RPS pode sair em "
                                     "duplicidade.");
    else if (r.situacao == SituacaoNFSe::Pendente)
        t += quebra + quebra + QStringLiteral("ATENÇÃO: a nota está PENDENTE, e a prefeitura pode tê-la emitido sem devolver o número.") + quebra +
             QStringLiteral("Use antes o F6 · Consultar (no IPM, com o número da NFS-e que o portal da prefeitura mostra). Se excluir, o "
                            "serviço volta a ser faturado e pode sair outra NFS-e.");
    else
        t += quebra + QStringLiteral("Ele nunca foi aceito pela prefeitura e sairá da lista.") + quebra + quebra +
             QStringLiteral("O número do RPS não volta para a sequência. Para aproveitá-lo, não exclua: corrija o cadastro e fature o serviço "
                            "de novo pela O.S.");
    return t;
}

void TfrmConsNFSe::Excluir() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const TRegistroNFSe r = ConsoleNFSe::Ler(d.Conexao, codigo);
    if (r.situacao != SituacaoNFSe::Pendente && r.situacao != SituacaoNFSe::Erro) {
        Avisar(QStringLiteral("Excluir registro"), QStringLiteral("Só registro PENDENTE ou com ERRO pode ser excluído.\r\nNota autorizada: use F4 · "
                                                                  "Cancelar. Cancelada fica no histórico."));
        return;
    }
    if (!Confirmar(QStringLiteral("Excluir registro"), PerguntaDaExclusao(r))) return;
    QString msg;
    bool pedeConfirmacao = false;
    if (DmNFSe(d).ExcluirRegistroNFSe(codigo, msg, false, &pedeConfirmacao)) {
        CarregarLista();
        return;
    }
    // The provider cannot look this record up: it goes only when the user,
    // told that a note may exist at the city, insists.
    if (!pedeConfirmacao) {
        Avisar(QStringLiteral("Excluir registro"), msg);
        return;
    }
    if (!Confirmar(QStringLiteral("Excluir registro sem consulta"), msg + QStringLiteral("\r\n\r\nExcluir mesmo assim?"), {}, {},
                   QStringLiteral("Excluir mesmo assim"), QStringLiteral("Não excluir"), true))
        return;
    if (!DmNFSe(d).ExcluirRegistroNFSe(codigo, msg, true)) {
        Avisar(QStringLiteral("Excluir registro"), msg);
        return;
    }
    CarregarLista();
}

void TfrmConsNFSe::keyPressEvent(QKeyEvent* e) {
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F4, btCancelar}, {Qt::Key_F5, btAtualizar}, {Qt::Key_F6, btConsultar},
                                                {Qt::Key_F7, btLink},     {Qt::Key_F8, btXml},      {Qt::Key_F9, btDanfse},
                                                {Qt::Key_F10, btWhats}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled() && botao->isVisible()) botao->Click();
            return;
        }
    if (e->key() == Qt::Key_F3) {
        edBusca->setFocus();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
