#include "fiscal/nfe/telas/FrmConsNFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/CancelamentoNFe.h"
#include "fiscal/nfe/CertificadoLocal.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kNFe = QStringLiteral("NFe");
const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);
const TEstiloBotao kEstilos[] = {ebPrimario, ebSucesso, ebSecundario, ebPerigo, ebRoxo, ebPerigo, ebAmarelo};
}  // namespace

TfrmConsNFe::TfrmConsNFe(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("frmConsNFe"));
    setWindowTitle(QStringLiteral("Nota Fiscal Eletrônica"));
    setFont(FonteDoTexto(12));
    AbrirEditor = [this](int nota) {
        TfrmCadNFe editor(d, nota, this);
        editor.exec();
    };
    PastaCertificados = CertificadoLocal::PastaPadrao();
    m_filtro.Empresa = dados.idEmpresa;
    const QDate hoje = Relogio::Agora().date();
    m_filtro.Inicio = QDate(hoje.year(), hoje.month(), 1);
    m_filtro.Fim = hoje;

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Nota Fiscal Eletrônica"),
                                    QStringLiteral("As NF-e da empresa por situação. Os cartões contam e filtram.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    la->setSpacing(6);
    auto* cartoes = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        btCartao[i] = new TBotaoBS(area);
        btCartao[i]->setObjectName(QStringLiteral("btCartao%1").arg(i));
        btCartao[i]->setFixedSize(150, 44);
        btCartao[i]->SetHint(QStringLiteral("Mostra as NF-e em ") + kCartoesNFe[i]);
        btCartao[i]->SetEstilo(kEstilos[i]);
        connect(btCartao[i], &TBotaoBS::clicked, this, [this, i] { EscolherCartao(i); });
        cartoes->addWidget(btCartao[i]);
    }
    cartoes->addStretch();
    la->addLayout(cartoes);

    auto* filtros = new QHBoxLayout;
    edBusca = new QLineEdit(area);
    edBusca->setObjectName(QStringLiteral("edBusca"));
    edBusca->setMaxLength(35);
    edBusca->setPlaceholderText(QStringLiteral("Localizar por ") + kTitulosNFe[m_filtro.Coluna]);
    connect(edBusca, &QLineEdit::textEdited, this, [this] { MontarLista(); });
    cbCliente = new QComboBox(area);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->addItem(QStringLiteral("<todas os clientes"), 0);
    {
        TConsulta q(d.Conexao, QStringLiteral("select CODIGO, trim(trim(coalesce(RAZAO, '')) || ' | ' || trim(coalesce(CNPJ, ''))) "
                                              "from PESSOA where CLI = 'S' order by 2"));
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) cbCliente->addItem(q.Campo(1).ComoTexto(), q.Campo(0).ComoInteiro());
    }
    connect(cbCliente, &QComboBox::currentIndexChanged, this, [this] { MontarLista(); });
    edInicio = new QDateEdit(m_filtro.Inicio, area);
    edFim = new QDateEdit(m_filtro.Fim, area);
    for (QDateEdit* e : {edInicio, edFim}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setFixedWidth(132);
        connect(e, &QDateEdit::dateChanged, this, [this] { MontarLista(); });
    }
    edInicio->setObjectName(QStringLiteral("edInicio"));
    edFim->setObjectName(QStringLiteral("edFim"));
    auto* btFiltrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar"), QStringLiteral("Aplica os filtros"),
                                         [this] { MontarLista(); }, fnConsultar);
    btFiltrar->setFixedSize(72, 32);
    filtros->addWidget(edBusca, 1);
    filtros->addWidget(cbCliente, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Emissão"), area));
    filtros->addWidget(edInicio);
    filtros->addWidget(new QLabel(QStringLiteral("até"), area));
    filtros->addWidget(edFim);
    filtros->addWidget(btFiltrar);
    la->addLayout(filtros);

    abas = new QTabWidget(area);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(abas);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) { EscolherColuna(secao - 1); });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (btAlterar->isEnabled()) Alterar();
    });
    m_itens = new TModeloConsulta(this);
    m_itens->SetSomenteLeitura(true);
    gradeItens = new TGradeBS(abas);
    gradeItens->setObjectName(QStringLiteral("gradeItens"));
    gradeItens->SetSomenteLeitura(true);
    gradeItens->setModel(m_itens);
    abas->addTab(grade, QStringLiteral("Notas"));
    abas->addTab(gradeItens, QStringLiteral("Itens"));
    connect(abas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) LerItens();
    });
    la->addWidget(abas, 1);
    auto* totais = new QHBoxLayout;
    lbChave = new QLabel(area);
    lbChave->setObjectName(QStringLiteral("lbChave"));
    lbChave->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbTotal = new QLabel(area);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    totais->addWidget(new QLabel(QStringLiteral("CHAVE NF-e |"), area));
    totais->addWidget(lbChave, 1);
    totais->addWidget(new QLabel(QStringLiteral("TOTAL DE NF-e |"), area));
    totais->addWidget(lbTotal);
    la->addLayout(totais);
    caixa->addWidget(area, 1);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int linha = grade->currentIndex().row();
        lbChave->setText(linha >= 0 ? m_modelo->Valor(linha, 6).toString().trimmed() : QString());
        if (abas->currentIndex() == 1) LerItens();
    });

    auto* rodape = CriarRodape(this);
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Nova NF-e"), [this] { Novo(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Alterar"), QStringLiteral("Abre a NF-e selecionada"),
                                   [this] { Alterar(); }, fnEditar);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Cancelar"), QStringLiteral("Cancela ou exclui a NF-e"),
                                    [this] { Cancelar(); }, fnCancelar);
    btInutilizar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Inutilizar"), QStringLiteral("Inutiliza números"),
                                      [this] { EmBreve(QStringLiteral("Inutilizar")); }, fnProcessar);
    btRecuperar = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Recuperar"), QStringLiteral("Recupera a NF-e pela consulta"),
                                     [this] { EmBreve(QStringLiteral("Recuperar")); }, fnProcessar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Imprimir"), QStringLiteral("Imprime o DANFE"),
                                    [this] { EmBreve(QStringLiteral("Imprimir")); }, fnImprimir);
    btCCe = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · CC-e"), QStringLiteral("Carta de correção"),
                               [this] { EmBreve(QStringLiteral("CC-e")); }, fnProcessar);
    btEmail = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · E-mail"), QStringLiteral("Envia a NF-e por e-mail"),
                                 [this] {
                                     const int nota = CodigoAtual();
                                     if (nota > 0) EnviarEmailNFe(d, nota, this);
                                 },
                                 fnProcessar);
    btRelatorio = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Relatório"), QStringLiteral("Relatório da lista"),
                                     [this] { EmBreve(QStringLiteral("Relatório")); }, fnImprimir);
    btWhatsApp = CriarBotaoDaFuncao(rodape, QStringLiteral("F11 · WhatsApp"), QStringLiteral("Envia a NF-e por WhatsApp"),
                                    [this] { EmBreve(QStringLiteral("WhatsApp")); }, fnProcessar);
    btFecharMes = CriarBotaoDaFuncao(rodape, QStringLiteral("F12 · Fechar mês"), QStringLiteral("Pacote do mês para o contador"),
                                     [this] { EmBreve(QStringLiteral("Fechar mês")); }, fnProcessar);
    caixa->addWidget(rodape);
    EscolherCartao(0);
}

int TfrmConsNFe::CodigoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha >= 0 && linha < m_modelo->rowCount() ? m_modelo->Valor(linha, 0).toInt() : 0;
}

void TfrmConsNFe::MontarLista() {
    m_filtro.Cliente = cbCliente->currentData().toInt();
    m_filtro.Busca = edBusca->text();
    m_filtro.Inicio = edInicio->date();
    m_filtro.Fim = edFim->date();
    try {
        TConsulta q(d.Conexao);
        PrepararListaNFe(q, m_filtro);
        m_modelo->Carregar(q);
        for (int c = 0; c < grade->QtdColunas(); ++c) {
            TColunaBS* coluna = grade->Coluna(c);
            const bool mostra = c >= 1 && c <= kTitulosNFe.size();
            coluna->SetVisivel(mostra);
            if (mostra) coluna->SetTitulo(kTitulosNFe[c - 1]);
        }
        if (grade->QtdColunas() > 8) grade->Coluna(8)->Formato = QStringLiteral(",0.00");
        if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 1));
        else lbChave->clear();
        const TContadoresNFe c = ContadoresNFe(d.Conexao, m_filtro);
        for (int i = 0; i < 7; ++i) {
            btCartao[i]->SetCaption(kCartoesNFe[i] + QStringLiteral("  ") + kBr.toString(c.Quantidade[i]));
            btCartao[i]->SetTom(i == m_filtro.Situacao ? tmCheio : tmSuave);
        }
        lbTotal->setText(c.TotalFalhou ? QString() : QStringLiteral("R$ ") + kBr.toString(c.Total.ParaDouble(), 'f', 2));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("NF-e"), MensagemDaExcecao(e));
    }
}

void TfrmConsNFe::EscolherCartao(int cartao) {
    m_filtro.Situacao = qBound(0, cartao, 6);
    HabilitarAcoes();
    MontarLista();
}

void TfrmConsNFe::EscolherColuna(int coluna) {
    if (coluna < 0 || coluna >= kTitulosNFe.size()) return;
    m_filtro.Decrescente = !m_filtro.OrdemRecente && coluna == m_filtro.Coluna ? !m_filtro.Decrescente : false;
    m_filtro.OrdemRecente = false;
    m_filtro.Coluna = coluna;
    edBusca->setPlaceholderText(QStringLiteral("Localizar por ") + kTitulosNFe[coluna]);
    MontarLista();
}

void TfrmConsNFe::HabilitarAcoes() {
    const TAcoesNFe a = AcoesDaSituacaoNFe(m_filtro.Situacao);
    btCancelar->setEnabled(a.CancelarExcluir);
    btCancelar->SetCaption(a.Excluir ? QStringLiteral("F4 · Excluir") : QStringLiteral("F4 · Cancelar"));
    btCancelar->SetEstilo(a.Excluir ? ebPerigo : ebAmarelo);
    btRecuperar->setEnabled(a.Recuperar);
    btImprimir->setEnabled(a.Imprimir);
    btCCe->setEnabled(a.CCe);
    btEmail->setEnabled(a.Email);
    btWhatsApp->setEnabled(a.WhatsApp);
}

void TfrmConsNFe::LerItens() {
    const int nota = CodigoAtual();
    TConsulta q(d.Conexao);
    PrepararItensNFe(q, nota);
    m_itens->Carregar(q);
}

void TfrmConsNFe::Novo() {
    AbrirEditor(0);
    MontarLista();
}

void TfrmConsNFe::Alterar() {
    const int nota = CodigoAtual();
    if (nota <= 0) return;
    const QString situacao = m_modelo->Valor(grade->currentIndex().row(), 10).toString().trimmed();
    if (situacao != QLatin1String("1") && situacao != QLatin1String("4") && situacao != QLatin1String("7")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Não é possivel alterar NFe Transmitida!"));
        return;
    }
    AbrirEditor(nota);
    MontarLista();
}

void TfrmConsNFe::Cancelar() {
    const int nota = CodigoAtual();
    if (nota <= 0) return;
    btCancelar->setEnabled(false);
    try {
        TCancelamentoNFe c(d, nota);
        c.DefinirLocais(PastaCertificados, ArquivoCAs, PastaEsquemas);
        c.Executar();
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    HabilitarAcoes();
    MontarLista();
}

void TfrmConsNFe::EmBreve(const QString& comando) { Informar(comando, QStringLiteral("Disponível em breve")); }

void TfrmConsNFe::keyPressEvent(QKeyEvent* e) {
    const std::pair<int, TBotaoBS*> teclas[] = {{Qt::Key_F2, btNovo},       {Qt::Key_F3, btAlterar},   {Qt::Key_F4, btCancelar},
                                                {Qt::Key_F5, btInutilizar}, {Qt::Key_F6, btRecuperar}, {Qt::Key_F7, btImprimir},
                                                {Qt::Key_F8, btCCe},        {Qt::Key_F9, btEmail},     {Qt::Key_F10, btRelatorio},
                                                {Qt::Key_F11, btWhatsApp},  {Qt::Key_F12, btFecharMes}};
    for (const auto& [tecla, botao] : teclas)
        if (e->key() == tecla) {
            if (botao->isEnabled() && botao->isVisible()) botao->Click();
            return;
        }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
