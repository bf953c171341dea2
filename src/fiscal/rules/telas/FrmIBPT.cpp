#include "fiscal/rules/telas/FrmIBPT.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/TributacaoNCM.h"
#include "fiscal/rules/telas/BotaoNoCorpo.h"
#include "platform/base/Excecao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/notifications/Notificacoes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kAtencao = QString::fromUtf8("Atenção");

// A rate of the file shown as ",#0.00 %".
QVariant Taxa(const QString& texto) {
    const auto d = Decimal::Ler(texto);
    return d ? QVariant(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d->ParaDouble(), 'f', 2) + QStringLiteral(" %"))
             : QVariant(texto);
}

void Navy(QLabel* l) { l->setStyleSheet(QStringLiteral("color: navy;")); }
}  // namespace

TfrmIBPT::TfrmIBPT(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmIBPT"));
    setWindowTitle(QStringLiteral("Tabela IBPT"));
    setFont(FonteDoTexto(11));
    resize(1100, 680);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Tabela IBPT"),
                                    QString::fromUtf8("Importa a tabela do IBPT (Lei 12.741), de um arquivo do computador ou "
                                                      "baixada do endereço informado.")));
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(16, 10, 16, 6);
    g->addWidget(new QLabel(QStringLiteral("Caminho do arquivo"), corpo), 0, 0);
    edCaminho = new QLineEdit(corpo);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    g->addWidget(edCaminho, 0, 1);
    btArquivo = BotaoNoCorpo(corpo, QStringLiteral("..."), QStringLiteral("Escolhe o arquivo no computador"), [this] { EscolherArquivo(); },
                             ebInfo);
    btArquivo->setObjectName(QStringLiteral("btArquivo"));
    g->addWidget(btArquivo, 0, 2);
    btAtualizar = BotaoNoCorpo(corpo, QStringLiteral("Atualizar"), QString::fromUtf8("Lê o arquivo"), [this] { Atualizar(); });
    btAtualizar->setObjectName(QStringLiteral("btAtualizar"));
    g->addWidget(btAtualizar, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("URL do arquivo .csv no padrão IBPT"), corpo), 1, 0);
    cbURL = new QComboBox(corpo);
    cbURL->setObjectName(QStringLiteral("cbURL"));
    cbURL->setEditable(true);
    cbURL->lineEdit()->setPlaceholderText(QStringLiteral("https://exemplo.com.br/ibpt/"));
    cbURL->setToolTip(QString::fromUtf8("O endereço da pasta na web onde fica o arquivo; o nome TabelaIBPTax<UF>.csv é posto no fim."));
    g->addWidget(cbURL, 1, 1);
    btDownload = BotaoNoCorpo(corpo, QStringLiteral("Download"), QStringLiteral("Baixa o arquivo do estado da empresa"),
                              [this] { Baixar(); });
    btDownload->setObjectName(QStringLiteral("btDownload"));
    g->addWidget(btDownload, 1, 3);
    auto* info = new QHBoxLayout;
    lblVersao = new QLabel(QString::fromUtf8("Versão:"), corpo);
    lblQuantidade = new QLabel(QStringLiteral("Quantidade de itens: "), corpo);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblVigencia = new QLabel(QString::fromUtf8("Vigência: "), corpo);
    lblChave = new QLabel(QStringLiteral("Chave: "), corpo);
    lblFonte = new QLabel(QStringLiteral("Fonte:"), corpo);
    for (QLabel* l : {lblVersao, lblQuantidade, lblVigencia, lblChave, lblFonte}) info->addWidget(l);
    info->addStretch(1);
    g->addLayout(info, 2, 0, 1, 4);
    g->setColumnStretch(1, 1);
    caixa->addWidget(corpo);

    auto* abas = new TAbasBS(this);
    abas->SetItens({QStringLiteral("Dados importados"), QStringLiteral("Erros")});
    caixa->addWidget(abas);
    paginas = new QTabWidget(this);
    paginas->tabBar()->hide();
    auto* dadosPag = new QWidget(paginas);
    auto* l = new QVBoxLayout(dadosPag);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(dadosPag);
    grade->setObjectName(QStringLiteral("grade"));
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    l->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    btConfirmar = BotaoNoCorpo(dadosPag, QStringLiteral("Confirmar"), QStringLiteral("Troca a tabela IBPT pelo arquivo lido"),
                               [this] { Confirmar(); }, ebSucesso);
    btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
    linha->addWidget(btConfirmar);
    progresso = new QProgressBar(dadosPag);
    progresso->setObjectName(QStringLiteral("progresso"));
    linha->addWidget(progresso, 1);
    lblProgresso = new QLabel(dadosPag);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    Navy(lblProgresso);
    linha->addWidget(lblProgresso, 1);
    l->addLayout(linha);
    paginas->addTab(dadosPag, QStringLiteral("Dados importados"));
    memoErros = new QPlainTextEdit(paginas);
    memoErros->setObjectName(QStringLiteral("memoErros"));
    memoErros->setReadOnly(true);
    paginas->addTab(memoErros, QStringLiteral("Erros"));
    abas->SetPageControl(paginas);
    caixa->addWidget(paginas, 1);

    auto* rodape = new TRodapeBS(this);
    rodape->setFixedHeight(60);
    auto* fechar = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    fechar->setObjectName(QStringLiteral("btFechar"));
    caixa->addWidget(rodape);

    m_importacao.AoLer = [this](int atual, int total, const QString& codigo) {
        lblProgresso->setText(QStringLiteral("Importando '%1'.... Aguarde!").arg(codigo));
        progresso->setMaximum(total);
        progresso->setValue(atual);
        QApplication::processEvents();
        return !m_fechando;
    };
    m_importacao.AoGravar = [this](int atual, int total, const QString& codigo) {
        lblProgresso->setText(QStringLiteral("Inserindo no Banco '%1'.... Aguarde!").arg(codigo));
        progresso->setMaximum(total);
        progresso->setValue(atual);
        if (atual % 500 == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    InstalarFocoSublinhado(this);
    MostrarPreparados();
    AjustarBotoes();
}

void TfrmIBPT::AjustarBotoes() {
    const bool ocupada = m_importacao.Ocupada();
    for (TBotaoBS* b : {btAtualizar, btArquivo, btDownload}) b->setEnabled(!ocupada);
    btConfirmar->setEnabled(m_importacao.PodeConfirmar());
}

void TfrmIBPT::MostrarPreparados() {
    std::vector<QVariantList> linhas;
    linhas.reserve(m_importacao.Preparados().size());
    for (const TRegistroIBPT& r : m_importacao.Preparados())
        linhas.push_back({r.Codigo, r.Ex, r.Tipo, r.Descricao, Taxa(r.Nacional), Taxa(r.Importado), Taxa(r.Estadual),
                          Taxa(r.Municipal)});
    const TTipoCampo t = TTipoCampo::Texto;
    m_modelo->Definir({QStringLiteral("NCM"), QStringLiteral("Ex"), QStringLiteral("Tipo"), QString::fromUtf8("Descrição"),
                       QStringLiteral("Nacional"), QStringLiteral("Importado"), QStringLiteral("Estadual"), QStringLiteral("Municipal")},
                      {t, t, t, t, t, t, t, t}, std::move(linhas));
    if (grade->QtdColunas() > 3) grade->Coluna(3)->SetLargura(420);
}

bool TfrmIBPT::PerguntarArquivo(const QString& pasta) {
    const QString nome = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo"), pasta, QStringLiteral("Tabela IBPTax (*.csv)"));
    if (nome.isEmpty()) return false;
    edCaminho->setText(nome);
    return true;
}

void TfrmIBPT::EscolherArquivo() {
    if (m_importacao.Ocupada()) return;
    if (!PerguntarArquivo(PastaIBPT())) {
        Avisar(kAtencao, QString::fromUtf8("Arquivo Inválido!"));
        return;
    }
    Atualizar();
}

void TfrmIBPT::Baixar() {
    if (m_importacao.Ocupada()) return;
    const QString pasta = cbURL->currentText().trimmed();
    if (pasta.isEmpty()) {
        Avisar(kAtencao, QStringLiteral("Favor informar a URL para download do arquivo."));
        return;
    }
    const QString uf = LerEmpresaFiscal(m_dados.Conexao, m_dados.idEmpresa).UF;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblProgresso->setText(QStringLiteral("Download em execução.... Aguarde!"));
    btDownload->setEnabled(false);
    edCaminho->clear();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QString caminho, erro;
    const bool ok = BaixarArquivoIBPT(pasta, uf, caminho, erro);
    QApplication::restoreOverrideCursor();
    lblProgresso->clear();
    btDownload->setEnabled(true);
    if (!ok) {
        LogAviso(kFiscal, QStringLiteral("IBPT: download falhou"), erro);
        MostrarErro(QStringLiteral("Falha"), erro);
        return;
    }
    LogPasso(kFiscal, QStringLiteral("IBPT: arquivo baixado"), caminho);
    edCaminho->setText(caminho);
    Atualizar();
}

void TfrmIBPT::Atualizar() {
    if (m_importacao.Ocupada()) return;
    QString caminho = edCaminho->text().trimmed();
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        if (!PerguntarArquivo(PastaIBPT()) || !QFileInfo(edCaminho->text()).isFile()) {
            Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Nenhum arquivo selecionado ou arquivo não encontrado!"));
            return;
        }
        caminho = edCaminho->text().trimmed();
    }
    memoErros->clear();
    TArquivoIBPT arquivo;
    QString erro;
    if (!LerArquivoIBPT(caminho, arquivo, erro)) {
        LogErro(kFiscal, QStringLiteral("IBPT: arquivo nao abriu"), caminho + QStringLiteral(" | ") + erro);
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao abrir o arquivo IBPT. Verifique o formato e tente novamente."));
        return;
    }
    for (const TLinhaRecusadaIBPT& r : arquivo.Recusadas) memoErros->appendPlainText(r.Linha + QLatin1Char('\n') + r.Erro + QLatin1Char('\n'));
    if (arquivo.Registros.isEmpty()) {
        Avisar(kAtencao, QString::fromUtf8("O arquivo IBPT foi carregado, mas não contém registros para importar."));
        return;
    }
    lblVersao->setText(QString::fromUtf8("Versão: ") + arquivo.Versao);
    lblVigencia->setText(QString::fromUtf8("Vigência: ") + QStringLiteral("%1 a %2").arg(arquivo.Inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                                                                         arquivo.Fim.toString(QStringLiteral("dd/MM/yyyy"))));
    lblChave->setText(QStringLiteral("Chave: ") + arquivo.Chave);
    lblFonte->setText(QStringLiteral("Fonte: ") + arquivo.Fonte);
    lblProgresso->setText(QString::fromUtf8("Importação em execução.... Aguarde!"));
    lblProgresso->show();
    lblQuantidade->setText(QStringLiteral("Quantidade de itens: 0"));
    progresso->setMaximum(arquivo.Registros.size());
    Avisar(kAtencao, QStringLiteral("Iniciando a importação de %1 registros...").arg(arquivo.Registros.size()));
    LogPasso(kFiscal, QStringLiteral("IBPT: lendo arquivo"), caminho);
    btAtualizar->setEnabled(false);
    btArquivo->setEnabled(false);
    btDownload->setEnabled(false);
    btConfirmar->setEnabled(false);
    const TImportacaoIBPT::TLeitura r = m_importacao.Preparar(arquivo);
    if (m_fechando) return;
    MostrarPreparados();
    if (r == TImportacaoIBPT::TLeitura::Completa) {
        const int n = m_importacao.Preparados().size();
        lblQuantidade->setText(QStringLiteral("Quantidade de itens: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n));
        progresso->setMaximum(qMax(n, 1));
        lblProgresso->hide();
    }
    AjustarBotoes();
}

void TfrmIBPT::Confirmar() {
    const QString motivo = m_importacao.MotivoParaNaoGravar();
    if (!motivo.isEmpty()) {
        LogAviso(kFiscal, QStringLiteral("IBPT: gravacao recusada"), QStringLiteral("a leitura do arquivo esta em curso ou nao chegou ao fim"));
        Avisar(kAtencao, motivo);
        return;
    }
    if (!::Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Confirma a importação dos registros do arquivo?"))) return;
    if (m_importacao.Preparados().isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblProgresso->setText(QStringLiteral("Inserindo no Banco.... Aguarde!"));
    lblProgresso->show();
    for (TBotaoBS* b : {btAtualizar, btArquivo, btDownload, btConfirmar}) b->setEnabled(false);
    bool ok = false;
    QString erro;
    try {
        // Work the central connection left open is committed before the table is replaced in a transaction of its own.
        if (m_dados.Transacao.Ativa()) m_dados.Transacao.Commit();
        m_importacao.Gravar(m_dados.Conexao);
        ok = true;
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    QApplication::restoreOverrideCursor();
    progresso->setValue(0);
    lblProgresso->hide();
    AjustarBotoes();
    if (!ok) {
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao gravar registros: ") + erro +
                                                 QString::fromUtf8("\n\nA tabela IBPT que já estava no sistema foi mantida."));
        return;
    }
    // The bell's "not imported" or "expired" notice is over with the new table.
    TCentralNotificacoes::Instancia().Remover(QStringLiteral("IBPT"));
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("NCMS inseridos com sucesso! "));
    accept();
}

void TfrmIBPT::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmIBPT::closeEvent(QCloseEvent* e) {
    // A reading in course stops at its next record; nothing of it is written.
    m_fechando = m_importacao.Ocupada();
    QDialog::closeEvent(e);
}
