#include "fiscal/transport/telas/FrmConsCTeRodo.h"

#include "fiscal/transport/telas/PainelInutilizacaoCTe.h"
#include "fiscal/transport/telas/PecasConsoleCTe.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/NumeracaoCTe.h"
#include "fiscal/transport/TransmissaoCTe.h"
#include "fiscal/transport/EditorCTe.h"
#include "fiscal/transport/telas/FrmCadCTe.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "registers/ServicosCadastros.h"
#include "ui/reports/RelatorioHtml.h"
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
const char* kAbas[] = {"Transmitido", "Aberto", "Cancelado", "Duplicidade", "Inutilizado", "Contingência"};
const char* kSituacoes[] = {"T", "A", "C", "D", "I", "O"};
const QString kCTe = QStringLiteral("CTe");
}  // namespace

TfrmConsCTe_Rodo::TfrmConsCTe_Rodo(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConsCTe_Rodo"));
    setWindowTitle(QStringLiteral("CTe"));
    setFont(FonteDoTexto(12));
    CriarComponente = [this] {
        const TConfiguracaoCTe c = TdmCTe::ConfiguraCTe(d.Conexao, d.idEmpresa, TModeloCTe::moCTe);
        return std::make_unique<TComponenteCTe>(c, TdmCTe::AbrirCertificado(c));
    };
    AbrirEditor = [this](int codigo) {
        TfrmCadCTe editor(d, codigo, this);
        editor.CriarComponente = CriarComponente;
        editor.exec();
    };
    EnviarEmail = [this](int codigo) {
        const TEmailCTe e = DadosDoEmailCTe(d.Conexao, codigo);
        TFrmEmail janela(d.Conexao, d.idEmpresa, this);
        janela.vNumero = QString::number(codigo);
        janela.vNome = e.Fantasia;
        janela.vTipo = QStringLiteral("CTE");
        janela.eCTe = true;
        janela.XmlCTe = e.Xml;
        janela.LstAnexo->addItem(e.Chave);
        janela.EdtAssunto->setText(QStringLiteral("CTE nº") + e.Numero);
        janela.edtMensagem->setPlainText(QStringLiteral("SEGUE EM ANEXO XML E DACTE CTE nº") + e.Numero);
        janela.exec();
    };
    try {
        Habilitacoes(d, ItemMenu::MnCTE, QStringLiteral("frmConsCTe_Rodo"));
        m_incluir = d.eSupervisor || PodeNoBotao(d, "INCLUIR");
        m_editar = d.eSupervisor || PodeNoBotao(d, "EDITAR");
        m_pesquisaPorParte = OpcoesDaEmpresa(d).PesquisaPorParte;
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("CTe"), QStringLiteral("direitos da tela CTe"), MensagemDaExcecao(e));
    }
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("CTe"), QStringLiteral("Os CT-e rodoviários da empresa por período e situação.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    auto* filtros = new QHBoxLayout;
    CriarPeriodoCTe(area, edInicio, edFim);
    for (QDateEdit* e : {edInicio, edFim}) connect(e, &QDateEdit::dateChanged, this, [this] { AplicarFiltro(); });
    edLocalizar = new QLineEdit(area);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setMaxLength(44);
    connect(edLocalizar, &QLineEdit::textEdited, this, [this] { AplicarFiltro(); });
    filtros->addWidget(new QLabel(QStringLiteral("Período"), area));
    filtros->addWidget(edInicio);
    filtros->addWidget(new QLabel(QStringLiteral("até"), area));
    filtros->addWidget(edFim);
    filtros->addSpacing(16);
    lbLocalizar = new QLabel(QStringLiteral("Localizar <<Número>>"), area);
    lbLocalizar->setObjectName(QStringLiteral("lbLocalizar"));
    filtros->addWidget(lbLocalizar);
    filtros->addWidget(edLocalizar, 1);
    la->addLayout(filtros);
    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abas"));
    // A click leaves the focus on the tabs, so the arrows walk them.
    abas->setFocusPolicy(Qt::StrongFocus);
    for (const char* a : kAbas) abas->addTab(QString::fromUtf8(a));
    connect(abas, &QTabBar::currentChanged, this, [this] { AplicarFiltro(); });
    la->addWidget(abas);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    grade->SetDestacarOrdenada(true);
    grade->SetSoAOrdenadaEmNegrito(true);
    grade->horizontalHeader()->setSortIndicatorShown(true);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) { OrdenarPor(secao); });
    la->addWidget(grade, 1);
    lbTotal = new QLabel(area);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    la->addWidget(lbTotal, 0, Qt::AlignRight);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Novo CT-e, numerado na série do CT-e"),
                                [this] { Novo(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Alterar"), QStringLiteral("Abre o CT-e aberto ou em contingência"),
                                   [this] { Alterar(); }, fnEditar);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Cancelar"), QStringLiteral("Cancela o CT-e transmitido"),
                                    [this] { Cancelar(); }, fnCancelar);
    btInutilizar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Inutilizar"), QStringLiteral("Inutiliza uma faixa de números"),
                                      [this] { PainelInutilizar(); }, fnExcluir);
    btRecuperar = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Recuperar"), QStringLiteral("Recupera o CT-e na Sefaz"),
                                     [this] { Recuperar(); }, fnAtualizar);
    btCCe = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · CCe"), QStringLiteral("Carta de correção"), [this] { PainelCCe(); }, fnEditar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Imprimir"), QStringLiteral("DACTE do CT-e"), [this] { Imprimir(); }, fnImprimir);
    btEmail = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · Email"), QStringLiteral("Envia o XML e o DACTE por e-mail"),
                                 [this] { Email(); }, fnNeutro);
    btRelatorio = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Relatório"), QStringLiteral("Lista dos CT-e"), [this] { Relatorio(); },
                                     fnImprimir);
    btWhats = CriarBotaoDaFuncao(rodape, QStringLiteral("F11 · Whats"), QStringLiteral("Deixa o PDF do DACTE pronto para enviar"),
                                 [this] { Whats(); }, fnNeutro);
    btFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha a lista"), [this] { close(); }, fnSair);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar->setObjectName(QStringLiteral("btAlterar"));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btInutilizar->setObjectName(QStringLiteral("btInutilizar"));
    btRecuperar->setObjectName(QStringLiteral("btRecuperar"));
    btCCe->setObjectName(QStringLiteral("btCCe"));
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btEmail->setObjectName(QStringLiteral("btEmail"));
    btRelatorio->setObjectName(QStringLiteral("btRelatorio"));
    btWhats->setObjectName(QStringLiteral("btWhats"));
    btFechar->setObjectName(QStringLiteral("btFechar"));
    caixa->addWidget(rodape);
    AplicarFiltro();
    edLocalizar->setFocus();
}

TfrmConsCTe_Rodo::~TfrmConsCTe_Rodo() = default;

void TfrmConsCTe_Rodo::AplicarFiltro() {
    TFiltroConsoleCTe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.texto = edLocalizar->text();
    f.situacao = SituacaoDaAba();
    f.pesquisaPorParte = m_pesquisaPorParte;
    f.coluna = m_ordem.coluna;
    f.decrescente = m_ordem.decrescente;
    try {
        auto q = ListarCTe(d.Conexao, f);
        m_modelo->Carregar(*q);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("CTe"), QStringLiteral("lista de CT-e"), MensagemDaExcecao(e));
    }
    VestirColunas();
    // The code, the situation and the service value serve the screen, not the operator.
    for (int i : {0, 6, 7}) grade->setColumnHidden(i, i < m_modelo->columnCount());
    Decimal total(0, 2);
    // The model keeps NUMERIC values as decimals, not text.
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (!TCampo::EhNulo(m_modelo->Valor(r, 7))) total += TCampo::ComoDecimal(m_modelo->Valor(r, 7));
    lbTotal->setText(QStringLiteral("Total: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total.ParaDouble(), 'f', 2));
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
    AplicarBotoes();
}

// The titles, and the widths as shares of the screen's width; the sorted
// column's title alone in bold and blue.
void TfrmConsCTe_Rodo::VestirColunas() {
    static const QStringList titulos = {"Código", "Número", "Data", "Chave", "Protocolo", "Total", "Situação", "Serviço"};
    static const double larguras[] = {0, 6.5, 5.5, 65, 9, 8.3, 0, 0};
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const int largura = tela ? tela->geometry().width() : 1366;
    for (int i = 0; i < grade->QtdColunas() && i < titulos.size(); ++i) {
        grade->Coluna(i)->SetTitulo(titulos[i]);
        if (larguras[i] > 0) grade->Coluna(i)->SetLargura(qRound(largura * larguras[i] / 100.0));
    }
    const int ordenada = int(titulos.indexOf(m_ordem.coluna));
    if (ordenada > 0) grade->horizontalHeader()->setSortIndicator(ordenada, m_ordem.decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString TfrmConsCTe_Rodo::SituacaoDaAba() const { return QString::fromLatin1(kSituacoes[qBound(0, abas->currentIndex(), 5)]); }

void TfrmConsCTe_Rodo::AplicarBotoes() {
    const QString s = SituacaoDaAba();
    btImprimir->setVisible(s == QLatin1String("T") || s == QLatin1String("C") || s == QLatin1String("O"));
    btEmail->setVisible(s == QLatin1String("T"));
    btNovo->setVisible(m_incluir);
    for (TBotaoBS* b : {btAlterar, btCancelar, btInutilizar, btRecuperar, btCCe}) b->setVisible(m_editar);
}

int TfrmConsCTe_Rodo::CodigoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 0).toInt() : 0;
}

void TfrmConsCTe_Rodo::Executar(const QString& acao, const std::function<void()>& f) {
    ExecutarAcaoCTe(QStringLiteral("CT-e"), acao, f);
    AplicarFiltro();
}

void TfrmConsCTe_Rodo::Novo() {
    int codigo = 0;
    Executar(QStringLiteral("novo CT-e"), [&] {
        codigo = TNumeracaoCTe::CriarCTe(d.Conexao, d.idEmpresa, Relogio::Agora().date()).Codigo;
        abas->setCurrentIndex(1);
    });
    if (codigo > 0) Executar(QStringLiteral("editor do CT-e"), [&] { AbrirEditor(codigo); });
}

void TfrmConsCTe_Rodo::Alterar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    const QString sit = SituacaoDaAba();
    if (sit != QLatin1String("A") && sit != QLatin1String("O")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Não é possivel alterar CTe!"));
        return;
    }
    Executar(QStringLiteral("editor do CT-e"), [this, codigo] { AbrirEditor(codigo); });
}

void TfrmConsCTe_Rodo::Cancelar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja Cancelar CTe?"))) return;
    if (SituacaoDaAba() != QLatin1String("T")) return;
    const TCabecalhoCTe cab = LerCabecalhoCTe(d.Conexao, codigo);
    const QString numero = QString::number(cab.Numero);
    QString justificativa;
    if (!PedirTexto(QStringLiteral("Cancelar CT-e ") + numero, QStringLiteral("Justificativa do cancelamento"),
                    QStringLiteral("Diga por que o conhecimento está sendo cancelado. A Sefaz exige no mínimo 15 caracteres, e o texto "
                                   "vai no evento de cancelamento."),
                    justificativa, 255, QStringLiteral("Série %1 - o cancelamento fica registrado na Sefaz.").arg(cab.Serie), false, ValidarMotivo,
                    QStringLiteral("Enviar cancelamento")))
        return;
    Executar(QStringLiteral("cancelar CT-e"), [this, codigo, justificativa] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        const TResultadoEventoCTe r = CancelarCTe(d.Conexao, *comp, codigo, justificativa);
        if (r.registrado) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Cancelamento realizado com sucesso!"));
        else MostrarErro(QStringLiteral("Cancelamento não registrado"), QStringLiteral("A Sefaz não registrou o cancelamento: %1 - %2")
                                                                             .arg(r.cStat).arg(r.xMotivo));
    });
}

void TfrmConsCTe_Rodo::keyPressEvent(QKeyEvent* e) {
    // F9 is not bound: the e-mail button is clicked.
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btNovo},      {Qt::Key_F3, btAlterar},    {Qt::Key_F4, btCancelar},
                                                {Qt::Key_F5, btInutilizar}, {Qt::Key_F6, btRecuperar}, {Qt::Key_F7, btImprimir},
                                                {Qt::Key_F8, btCCe},        {Qt::Key_F10, btRelatorio}, {Qt::Key_F11, btWhats}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled() && botao->isVisible()) botao->Click();
            return;
        }
    if (e->key() == Qt::Key_F12) {
        edInicio->setFocus();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TfrmConsCTe_Rodo::PainelInutilizar() {
    AbrirPainelInutilizacaoCTe(this, QStringLiteral("57"), SerieCTeDaEmpresa(d.Conexao, d.idEmpresa), true,
                               [this](int ano, int serie, int inicio, int fim, const QString& j) { Inutilizar(ano, serie, inicio, fim, j); });
}

void TfrmConsCTe_Rodo::Inutilizar(int ano, int serie, int inicio, int fim, const QString& justificativa) {
    if (NormalizarJustificativa(justificativa).size() < 15) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!"));
        return;
    }
    Executar(QStringLiteral("inutilizar numeracao de CT-e"), [&] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        const TResultadoEventoCTe r = InutilizarCTe(d.Conexao, *comp, d.idEmpresa, ano, serie, inicio, fim, justificativa);
        if (r.registrado) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Inutilização realizada com sucesso!"));
        else MostrarErro(QStringLiteral("Inutilização não registrada"),
                         QStringLiteral("A Sefaz não inutilizou a numeração: %1 - %2").arg(r.cStat).arg(r.xMotivo));
    });
}

void TfrmConsCTe_Rodo::Recuperar() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Executar(QStringLiteral("recuperar CT-e"), [&] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        if (RecuperarCTe(d.Conexao, *comp, codigo)) InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("CT-e recuperado."));
        else Informar(QStringLiteral("Recuperar"), QStringLiteral("A Sefaz não tem este CT-e autorizado."));
    });
}

void TfrmConsCTe_Rodo::PainelCCe() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    AbrirPainelCCeCTe(this, d.Conexao, codigo, [this](const TCorrecaoCTe& k) { EnviarCCe(k.Grupo, k.Campo, k.Valor); });
}

void TfrmConsCTe_Rodo::EnviarCCe(const QString& grupo, const QString& campo, const QString& valor) {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Executar(QStringLiteral("carta de correcao do CT-e"), [&] {
        std::unique_ptr<TComponenteCTe> comp = CriarComponente();
        TCorrecaoCTe k;
        k.Grupo = grupo;
        k.Campo = campo;
        k.Valor = valor;
        QByteArray xmlEvento;
        const TResultadoEventoCTe r = EnviarCartaCorrecaoCTe(d.Conexao, *comp, codigo, d.idUsuario, k, &xmlEvento);
        if (!r.registrado) {
            MostrarErro(QStringLiteral("Carta de correção não registrada"),
                        QStringLiteral("A Sefaz não registrou a carta de correção: %1 - %2").arg(r.cStat).arg(r.xMotivo));
            return;
        }
        // Registered is registered: a print that fails is told apart.
        QString pdf;
        try {
            pdf = GravarPdfDaCCeDoCTe(d.Conexao, d.idEmpresa, xmlEvento);
        } catch (const std::exception& e) {
            LogAviso(kCTe, QStringLiteral("carta de correcao registrada sem impressao"), MensagemDaExcecao(e));
            Avisar(QStringLiteral("Carta de correção"), QStringLiteral("A carta de correção foi registrada na Sefaz, mas não foi impressa: ") +
                                                            MensagemDaExcecao(e));
            return;
        }
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Carta de correção registrada na Sefaz."), {pdf});
    });
}

void TfrmConsCTe_Rodo::Imprimir() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    btImprimir->setEnabled(false);
    Executar(QStringLiteral("imprimir o DACTE"), [&] {
        const QString pdf = GravarDACTeDoCTe(d.Conexao, d.idEmpresa, codigo);
        Informar(QStringLiteral("DACTE"), QStringLiteral("O DACTE foi gravado."), {pdf});
    });
    btImprimir->setEnabled(true);
}

void TfrmConsCTe_Rodo::Email() {
    const int codigo = CodigoAtual();
    if (codigo <= 0 || !btEmail->isVisible()) return;
    Executar(QStringLiteral("e-mail do CT-e"), [&] { EnviarEmail(codigo); });
}

void TfrmConsCTe_Rodo::Relatorio() {
    if (m_modelo->rowCount() == 0) return;
    TFiltroConsoleCTe f;
    f.empresa = d.idEmpresa;
    f.inicio = edInicio->date();
    f.fim = edFim->date();
    f.texto = edLocalizar->text();
    f.situacao = SituacaoDaAba();
    f.pesquisaPorParte = m_pesquisaPorParte;
    Executar(QStringLiteral("relatorio de CT-e"), [&] {
        auto q = ListarCTe(d.Conexao, f);
        TRelatorioHtml r(QStringLiteral("Lista de CT-e"), QStringLiteral("%1 a %2 - %3").arg(f.inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                                                                          f.fim.toString(QStringLiteral("dd/MM/yyyy")),
                                                                                          TextoSituacaoCTe(f.situacao)));
        r.AddColuna(QStringLiteral("Número"), QStringLiteral("NUMERO"), TAlinRel::raDireita, QString(), false);
        r.AddColuna(QStringLiteral("Data"), QStringLiteral("DATA"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Chave"), QStringLiteral("CHAVE"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Total"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        r.CarregarDataset(*q);
        r.Abrir();
    });
}

void TfrmConsCTe_Rodo::Whats() {
    const int codigo = CodigoAtual();
    if (codigo <= 0) return;
    Executar(QStringLiteral("DACTE para o WhatsApp"), [&] {
        const QString pdf = GravarDACTeDoCTe(d.Conexao, d.idEmpresa, codigo, true);
        Informar(QStringLiteral("DACTE"), QStringLiteral("O PDF do DACTE está pronto para enviar."), {pdf});
    });
}

void TfrmConsCTe_Rodo::OrdenarPor(int secao) {
    static const QStringList colunas = {QString(), QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Chave"),
                                        QStringLiteral("Protocolo"), QStringLiteral("Total")};
    if (!m_ordem.Clicar(colunas, secao, lbLocalizar)) return;
    AplicarFiltro();
    if (m_ordem.coluna == QLatin1String("Protocolo") || m_ordem.coluna == QLatin1String("Total")) edLocalizar->setFocus();
    else edInicio->setFocus();
}
