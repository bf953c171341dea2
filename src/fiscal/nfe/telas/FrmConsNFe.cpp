#include "fiscal/nfe/telas/FrmConsNFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/AcoesConsoleNFe.h"
#include "fiscal/nfe/CancelamentoNFe.h"
#include "fiscal/nfe/DuplicacaoNFe.h"
#include "fiscal/nfe/SaidaNFe.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/WhatsApp.h"
#include "fiscal/nfe/FechamentoMesNFe.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "fiscal/nfe/telas/FrmFechamentoMesNFe.h"
#include "platform/base/PastaDoPrograma.h"
#include <QPlainTextEdit>
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "core/data/Rede.h"
#include "core/data/Formatacao.h"
#include "fiscal/nfe/CertificadoLocal.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/ConsCliForNFe.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>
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
    EscolherArquivoXml = [this](const QString& titulo, const QString& sugestao) {
        return QFileDialog::getSaveFileName(this, titulo, sugestao,
                                            QStringLiteral("Arquivo XML da NFe (*.xml);;Todos os Arquivos (*)"));
    };
    AbrirPasta = [](const QString& pasta) { QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)); };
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
    for (const auto& [codigo, texto] : ClientesDoConsoleNFe(d.Conexao)) cbCliente->addItem(texto, codigo);
    connect(cbCliente, &QComboBox::currentIndexChanged, this, [this] { MontarLista(); });
    btProcurarCliente = CriarBotaoDaFuncao(area, QStringLiteral("..."), QStringLiteral("Procurar o cliente ou fornecedor no cadastro"),
                                           [this] { ProcurarCliente(); }, fnConsultar);
    btProcurarCliente->setObjectName(QStringLiteral("btProcurarCliente"));
    btProcurarCliente->setFixedSize(36, 32);
    cbPeriodo = new QComboBox(area);
    cbPeriodo->setObjectName(QStringLiteral("cbPeriodo"));
    cbPeriodo->addItems(kPeriodosNFe);
    cbPeriodo->setCurrentIndex(kPeriodosNFe.indexOf(QStringLiteral("Início do mês")));
    connect(cbPeriodo, &QComboBox::activated, this, [this](int i) { EscolherPeriodo(i); });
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
    filtros->addWidget(btProcurarCliente);
    filtros->addWidget(cbPeriodo);
    filtros->addWidget(new QLabel(QStringLiteral("Emissão"), area));
    filtros->addWidget(edInicio);
    filtros->addWidget(new QLabel(QStringLiteral("até"), area));
    filtros->addWidget(edFim);
    filtros->addWidget(btFiltrar);
    // The footer is full: the refresh sits beside the filter.
    btAtualizar = CriarBotaoDaFuncao(area, QStringLiteral("Atualizar"), QStringLiteral("Lê a lista de novo"), [this] {
        LogPasso(kNFe, QStringLiteral("atualizar a lista de NF-e"), QStringLiteral("pelo botao do rodape"));
        MontarLista();
    }, fnConsultar);
    btAtualizar->setObjectName(QStringLiteral("btAtualizar"));
    btAtualizar->setFixedSize(96, 32);
    filtros->addWidget(btAtualizar);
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
    // A right click selects the row under it; its menu saves the note's XML.
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        const QModelIndex i = grade->indexAt(ponto);
        if (i.isValid()) grade->setCurrentIndex(i);
        QMenu menu(this);
        menu.addAction(QStringLiteral("Salvar XML..."), this, [this] { SalvarXml(); });
        menu.exec(grade->viewport()->mapToGlobal(ponto));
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
    rodape->setFixedHeight(64);  // in a layout the bar has no height of its own
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Nova NF-e"), [this] { Novo(); }, fnNovo);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Alterar"), QStringLiteral("Abre a NF-e selecionada"),
                                   [this] { Alterar(); }, fnEditar);
    btDuplicar = CriarBotaoDaFuncao(rodape, QStringLiteral("Duplicar"), QStringLiteral("Copia a NF-e selecionada numa nota nova"),
                                    [this] { Duplicar(); }, fnNovo);
    btCancelar = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Cancelar"), QStringLiteral("Cancela ou exclui a NF-e"),
                                    [this] { Cancelar(); }, fnCancelar);
    btInutilizar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Inutilizar"), QStringLiteral("Inutiliza números"),
                                      [this] { Inutilizar(); }, fnProcessar);
    btRecuperar = CriarBotaoDaFuncao(rodape, QStringLiteral("F6 · Recuperar"), QStringLiteral("Recupera a NF-e pela consulta"),
                                     [this] { Recuperar(); }, fnProcessar);
    btImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Imprimir"), QStringLiteral("Imprime o DANFE"),
                                    [this] { Imprimir(); }, fnImprimir);
    btCCe = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · CC-e"), QStringLiteral("Carta de correção"),
                               [this] { CartaCorrecao(); }, fnProcessar);
    btEmail = CriarBotaoDaFuncao(rodape, QStringLiteral("F9 · E-mail"), QStringLiteral("Envia a NF-e por e-mail"),
                                 [this] {
                                     const int nota = CodigoAtual();
                                     if (nota > 0) EnviarEmailNFe(d, nota, this);
                                 },
                                 fnProcessar);
    btRelatorio = CriarBotaoDaFuncao(rodape, QStringLiteral("F10 · Relatório"), QStringLiteral("Relatório da lista"),
                                     [this] { Relatorio(); }, fnImprimir);
    btWhatsApp = CriarBotaoDaFuncao(rodape, QStringLiteral("F11 · WhatsApp"), QStringLiteral("Envia a NF-e por WhatsApp"),
                                    [this] { WhatsApp(); }, fnProcessar);
    btFecharMes = CriarBotaoDaFuncao(rodape, QStringLiteral("F12 · Fechar mês"), QStringLiteral("Pacote do mês para o contador"),
                                     [this] { FecharMes(); }, fnProcessar);
    caixa->addWidget(rodape);
    EscolherCartao(0);
}

void TfrmConsNFe::EscolherPeriodo(int periodo) {
    const auto [inicio, fim] = DatasDoPeriodoNFe(periodo, Relogio::Agora().date());
    // Both dates first, one rebuild after.
    for (QDateEdit* e : {edInicio, edFim}) e->blockSignals(true);
    edInicio->setDate(inicio);
    edFim->setDate(fim);
    for (QDateEdit* e : {edInicio, edFim}) e->blockSignals(false);
    MontarLista();
}

void TfrmConsNFe::ProcurarCliente() {
    const int codigo = EscolherClienteOuFornecedorNFe(d, this);
    if (codigo <= 0) return;
    const int i = cbCliente->findData(codigo);
    if (i < 0) return;
    cbCliente->blockSignals(true);
    cbCliente->setCurrentIndex(i);
    cbCliente->blockSignals(false);
    MontarLista();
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
    // Without the server no note is created, copied, voided or packed.
    const bool servidor = !d.NaCopia();
    for (TBotaoBS* b : {btNovo, btDuplicar, btInutilizar, btFecharMes}) b->setEnabled(servidor);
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

std::unique_ptr<TdmNFe> TfrmConsNFe::ModuloFiscal() {
    auto dm = std::make_unique<TdmNFe>(d);
    dm->DefinirPastaCertificados(PastaCertificados);
    if (!ArquivoCAs.isEmpty()) dm->DefinirArquivoCAs(ArquivoCAs);
    if (!PastaEsquemas.isEmpty()) dm->DefinirPastaEsquemas(PastaEsquemas);
    return dm;
}

void TfrmConsNFe::Inutilizar() {
    const AcoesConsoleNFe::TFaixaProposta proposta = AcoesConsoleNFe::FaixaProposta(d, CodigoAtual(), Relogio::Agora().date().year());
    const QString modelo = proposta.modelo, serie = proposta.serie;
    const int ano = proposta.ano;
    QString faixa = proposta.faixa;
    if (!PedirTexto(QStringLiteral("Inutilizar NF-e"), QStringLiteral("Numeração"),
                    QStringLiteral("Números da série %1 a inutilizar: um número, ou o inicial e o final separados por \"-\".").arg(serie),
                    faixa, 21, QStringLiteral("Modelo %1 · ano %2").arg(modelo).arg(ano)))
        return;
    const QStringList partes = faixa.split(QLatin1Char('-'));
    bool ok1 = false, ok2 = false;
    const int inicial = partes.value(0).trimmed().toInt(&ok1);
    const int final = partes.size() > 1 ? partes.value(1).trimmed().toInt(&ok2) : inicial;
    if (!ok1 || (partes.size() > 1 && !ok2) || inicial <= 0 || final < inicial) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Informe o número inicial e o final da faixa, por exemplo 101-103."));
        return;
    }
    QString justificativa = QStringLiteral("QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO");
    if (!PedirTexto(QStringLiteral("Inutilizar NF-e"), QStringLiteral("Justificativa"),
                    QStringLiteral("Por que estes números não viram nota (mínimo de 15 caracteres)."), justificativa, 255, {}, false,
                    AvaliarJustificativaSefaz, QStringLiteral("Enviar")))
        return;
    AcoesConsoleNFe::Inutilizar(d, *ModuloFiscal(), ano, modelo, serie, inicial, final, justificativa.trimmed());
    MontarLista();
}

void TfrmConsNFe::Recuperar() {
    const int nota = CodigoAtual();
    if (nota <= 0) return;
    btRecuperar->setEnabled(false);
    AcoesConsoleNFe::Recuperar(d, *ModuloFiscal(), nota);
    HabilitarAcoes();
    MontarLista();
}

void TfrmConsNFe::CartaCorrecao() {
    const int nota = CodigoAtual();
    if (nota <= 0) return;
    QString texto;
    if (!PedirTexto(QStringLiteral("Carta de Correção"), QStringLiteral("Correção"),
                    QStringLiteral("O que corrigir na NF-e (mínimo de 15 caracteres). Valores, impostos, partes e datas não se corrigem "
                                   "por carta."),
                    texto, 1000, {}, false, AvaliarJustificativaSefaz, QStringLiteral("Enviar")))
        return;
    AcoesConsoleNFe::CartaCorrecao(d, *ModuloFiscal(), nota, texto.trimmed());
}

void TfrmConsNFe::FecharMes() {
    if (d.NaCopia()) {
        Avisar(QStringLiteral("Sem o servidor"), QStringLiteral("Sem o servidor não dá para fazer o fechamento do mês fiscal."));
        return;
    }
    try {
        TfrmFechamentoMesNFe card(d, edInicio->date(), edFim->date(), FechamentoMesNFe::PastaNFe(d), this);
        AoAbrirFechamentoMes(card);
        card.exec();
        m_pacote = card.edPacote->text();
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Fechar o mês"), MensagemDaExcecao(e));
    }
}

void TfrmConsNFe::Imprimir() {
    const int nota = CodigoAtual();
    if (nota <= 0) return;
    btImprimir->setEnabled(false);
    AcoesConsoleNFe::EscolherEImprimir(d, nota, QStringLiteral("Escolha o formato do DANFE da nota selecionada."), {});
    HabilitarAcoes();
}

void TfrmConsNFe::Duplicar() {
    const int nota = CodigoAtual();
    if (nota <= 0) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Nenhuma nota fiscal selecionada para duplicar."));
        return;
    }
    btDuplicar->setEnabled(false);
    try {
        const int nova = DuplicacaoNFe::DuplicarNFe(d, nota);
        AbrirEditor(nova);
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("duplicar NF-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Duplicar"), MensagemDaExcecao(e));
    }
    btDuplicar->setEnabled(true);
    MontarLista();
}

void TfrmConsNFe::SalvarXml() {
    const int linha = grade->currentIndex().row();
    const int nota = CodigoAtual();
    if (nota <= 0) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Nenhuma NFe selecionada."));
        return;
    }
    const int numero = m_modelo->Valor(linha, 1).toInt();
    const QString sugestao = SaidaNFe::NomeSugeridoDoXml(m_modelo->Valor(linha, 6).toString(), numero,
                                                         m_modelo->Valor(linha, 2).toString());
    QString caminho = EscolherArquivoXml(QStringLiteral("Salvar XML da NFe número %1").arg(numero), sugestao);
    if (caminho.trimmed().isEmpty()) return;
    caminho = SaidaNFe::ComExtensaoXml(caminho);
    try {
        SaidaNFe::SalvarXml(d, nota, caminho);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        return;
    }
    if (!QFile::exists(caminho)) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Falha ao gravar o arquivo XML."));
        return;
    }
    if (Confirmar(QStringLiteral("Salvar XML"), QStringLiteral("XML salvo com sucesso em:\n") + caminho +
                                                   QStringLiteral("\n\nDeseja abrir a pasta onde foi salvo?")))
        AbrirPasta(QFileInfo(caminho).absolutePath());
}

void TfrmConsNFe::WhatsApp() {
    const int nota = CodigoAtual();
    if (nota <= 0) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Nenhuma NFe Selecionada."));
        return;
    }
    btWhatsApp->setEnabled(false);
    try {
        const SaidaNFe::TArquivosWhatsApp a = SaidaNFe::PrepararWhatsApp(d, nota);
        if (TWhatsApp::PerguntarEEnviar(QStringLiteral("Enviar NF-e por WhatsApp"), a.fone,
                                        QStringLiteral("Conforme solicitado, segue o DANFE da NF-e número ") + a.numero +
                                            QLatin1Char('.'),
                                        a.pdf, QStringLiteral("NFE"), a.cliente, a.empresa))
            SaidaNFe::MarcarWhatsAppEnfileirado(d, nota, a);
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("NF-e para WhatsApp"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("WhatsApp"), MensagemDaExcecao(e));
    }
    HabilitarAcoes();
    edBusca->setFocus();
}

void TfrmConsNFe::Relatorio() {
    if (m_modelo->rowCount() == 0) {
        Avisar(QStringLiteral("Nada para imprimir"), QStringLiteral("A lista está vazia. Troque o período ou a situação e filtre de novo."));
        return;
    }
    QString subtitulo = kCartoesNFe.value(m_filtro.Situacao) + QStringLiteral(" - ") +
                        m_filtro.Inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                        m_filtro.Fim.toString(QStringLiteral("dd/MM/yyyy"));
    if (m_filtro.Cliente > 0) subtitulo += QStringLiteral(" - ") + cbCliente->currentText();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btRelatorio->setEnabled(false);
    try {
        TRelatorioHtml r(QStringLiteral("Lista de NF-e"), subtitulo);
        r.AddColuna(QStringLiteral("Nº"), QStringLiteral("NUMERO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        r.AddColuna(QStringLiteral("Série"), QStringLiteral("SERIE"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QStringLiteral("Emissão"), QStringLiteral("DATA_EMISSAO"), TAlinRel::raCentro, QStringLiteral("data"), false);
        r.AddColuna(QStringLiteral("Cliente"), QStringLiteral("RAZAO"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QStringLiteral("Chave de acesso"), QStringLiteral("CHAVE"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        TConsulta q(d.Conexao);
        PrepararRelatorioListaNFe(q, m_filtro);
        q.Abrir();
        r.CarregarDataset(q);
        if (r.QtdLinhas() > 0) r.Abrir();
        else Avisar(QStringLiteral("Nada para imprimir"), QStringLiteral("Nenhuma nota no filtro da tela."));
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    btRelatorio->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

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
