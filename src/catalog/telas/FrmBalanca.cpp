#include "catalog/telas/FrmBalanca.h"

#include "catalog/labels/CargaBalanca.h"
#include "catalog/telas/BarraDaTela.h"
#include "catalog/telas/RotuloDoCampo.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const QString kEstoque = QStringLiteral("Estoque");
}  // namespace

TfrmBalanca::TfrmBalanca(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmBalanca"));
    setWindowTitle(QString::fromUtf8("Configurações de Balança"));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(760, 520);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Configurações de Balança"),
                                    QString::fromUtf8("Gera os arquivos de carga das balanças etiquetadoras.")));
    auto* area = new QWidget(this);
    auto* l = new QVBoxLayout(area);
    l->setContentsMargins(18, 12, 18, 12);
    l->addWidget(RotuloDoCampo(QStringLiteral("Modelo da balança"), area));
    cbxModelo = new QComboBox(area);
    cbxModelo->setObjectName(QStringLiteral("cbxModelo"));
    for (const QString& m : ModelosDeBalanca()) cbxModelo->addItem(NomeDoModeloDeBalanca(m), m);
    cbxModelo->setCurrentIndex(ModeloPadraoDeBalanca());
    l->addWidget(cbxModelo);
    l->addWidget(RotuloDoCampo(QString::fromUtf8("Pasta onde os arquivos serão gerados"), area));
    auto* linhaPasta = new QHBoxLayout;
    edtDiretorio = new QLineEdit(area);
    edtDiretorio->setObjectName(QStringLiteral("edtDiretorio"));
    // No folder is assumed: the shop chooses where its scales read the load.
    edtDiretorio->setPlaceholderText(QString::fromUtf8("Escolha a pasta que o programa da balança lê"));
    linhaPasta->addWidget(edtDiretorio, 1);
    auto* escolher = new TBotaoBS(area);
    escolher->setObjectName(QStringLiteral("btnEscolherDiretorio"));
    escolher->SetCaption(QStringLiteral("Escolher..."));
    escolher->SetHint(QString::fromUtf8("Escolhe a pasta dos arquivos"));
    escolher->SetEstilo(ebSecundario);
    escolher->setFixedSize(120, 30);
    connect(escolher, &TBotaoBS::clicked, this, [this] { EscolherPasta(); });
    linhaPasta->addWidget(escolher);
    l->addLayout(linhaPasta);
    chkNutricional = new QCheckBox(QString::fromUtf8("Gerar Informações Nutricionais"), area);
    chkNutricional->setObjectName(QStringLiteral("chkNutricional"));
    l->addWidget(chkNutricional);
    auto* nota = new QLabel(QString::fromUtf8(
                                "Entram na carga os produtos com o campo \"Cód. Balança\" preenchido no cadastro (aba "
                                "Balança). \"Diagnóstico\" mostra quais entram e quais ficam de fora."),
                            area);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: #6C757D;"));
    l->addWidget(nota);
    barra = new QProgressBar(area);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setValue(0);
    l->addWidget(barra);
    lblStatus = new QLabel(area);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    l->addWidget(lblStatus);
    l->addStretch(1);
    caixa->addWidget(area, 1);
    auto* rodape = BarraDaTela(this);
    cxGravar = CriarBotaoDaFuncao(rodape, QStringLiteral("Gerar Arquivo"), QString::fromUtf8("Gera a carga no formato do modelo escolhido"),
                                  [this] { GerarArquivo(); }, fnProcessar);
    cxGravar->setObjectName(QStringLiteral("cxGravar"));
    cxenpad = CriarBotaoDaFuncao(rodape, QStringLiteral("Gerar Padrao Toledo"), QString::fromUtf8("Gera o itensmgv.txt do programa"),
                                 [this] { GerarPadraoToledo(); }, fnProcessar);
    cxenpad->setObjectName(QStringLiteral("cxenpad"));
    cxDiag = CriarBotaoDaFuncao(rodape, QString::fromUtf8("Diagnóstico"), QString::fromUtf8("Mostra quais produtos entram na carga e por quê"),
                                [this] { Diagnostico(); }, fnConsultar);
    cxDiag->setObjectName(QStringLiteral("cxDiag"));
    cxSair = CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    cxSair->setObjectName(QStringLiteral("cxSair"));
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

void TfrmBalanca::EscolherPasta() {
    const QString pasta = QFileDialog::getExistingDirectory(this, QString::fromUtf8("Selecione o diretório onde serão gerados os arquivos:"),
                                                            edtDiretorio->text());
    if (!pasta.isEmpty()) edtDiretorio->setText(QDir::toNativeSeparators(pasta));
}

void TfrmBalanca::GerarArquivo() {
    const QString modelo = cbxModelo->currentText();
    // Only the MGV item file is known: another model's files are not guessed.
    if (!ModeloGeraItensMgv(cbxModelo->currentData().toString())) {
        Avisar(QString::fromUtf8("Atenção"),
               QString::fromUtf8("O modelo %1 não é gerado por este programa: nenhum arquivo foi gravado.").arg(modelo),
               {QString::fromUtf8("Os modelos Toledo MGV geram o itensmgv.txt; para as outras balanças use o programa "
                                  "do fabricante.")});
        return;
    }
    Gerar();
}

void TfrmBalanca::GerarPadraoToledo() { Gerar(); }

void TfrmBalanca::Gerar() {
    QString erro, titulo;
    const QString pasta = PrepararPastaDaCarga(edtDiretorio->text(), erro, titulo);
    if (!erro.isEmpty()) {
        if (titulo == QLatin1String("Falha")) MostrarErro(titulo, erro);
        else Avisar(titulo, erro);
        return;
    }
    edtDiretorio->setText(pasta);
    for (TBotaoBS* b : {cxGravar, cxenpad, cxDiag}) b->setEnabled(false);
    try {
        lblStatus->setText(QStringLiteral("Gerando a carga..."));
        barra->setRange(0, 0);
        const TResultadoCarga r = GerarCargaMgv(m_dados, pasta, chkNutricional->isChecked(), Relogio::Agora().date());
        barra->setRange(0, 1);
        barra->setValue(1);
        lblStatus->setText(QDir::toNativeSeparators(r.Arquivo));
        for (TBotaoBS* b : {cxGravar, cxenpad, cxDiag}) b->setEnabled(true);
        Avisar(QString::fromUtf8("Atenção"), MensagemDaCarga(r));
        if (chkNutricional->isChecked())
            Avisar(QString::fromUtf8("Atenção"),
                   QStringLiteral("Arquivo nutricional gerado em: ") + QDir(pasta).filePath(QStringLiteral("Nutricionaismgv.txt")));
    } catch (const std::exception& e) {
        for (TBotaoBS* b : {cxGravar, cxenpad, cxDiag}) b->setEnabled(true);
        barra->setRange(0, 1);
        barra->setValue(0);
        LogErro(kEstoque, QStringLiteral("carga da balanca"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
}

void TfrmBalanca::Diagnostico() {
    try {
        const QList<TLinhaDiagnostico> linhas = DiagnosticoDaCarga(m_dados, Relogio::Agora().date());
        if (linhas.isEmpty()) {
            Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Nenhum produto marcado como Pesado nem com Cód. Balança "
                                                                   "preenchido no cadastro."));
            return;
        }
        TRelatorioHtml r(QString::fromUtf8("Diagnóstico da Carga de Balança"),
                         QStringLiteral("Produtos marcados como pesados e/ou com Cód. Balança preenchido"));
        r.AddInfo(QString::fromUtf8("Regra da carga: entra todo produto com Cód. Balança preenchido no cadastro (aba "
                                    "Balança). O PLU enviado é o Cód. de Barras (se numérico até 6 dígitos) ou o código "
                                    "embutido no Cód. Balança."));
        r.AddInfo(QString::fromUtf8("Produto Pesado SEM Cód. Balança fica FORA: abra o cadastro do produto e salve com a "
                                    "etiqueta da balança configurada (Configurações > Central de Configurações > Estoque e "
                                    "produtos) — o código é gerado automaticamente."));
        r.AddColuna(QString::fromUtf8("Código"), QStringLiteral("CODIGO"), TAlinRel::raDireita, QStringLiteral("inteiro"), false);
        r.AddColuna(QString::fromUtf8("Descrição"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QStringLiteral("Pesado"), QStringLiteral("PESADO"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QString::fromUtf8("Cód. Balança"), QStringLiteral("COD_BALANCA"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QString::fromUtf8("Cód. Barras"), QStringLiteral("COD_BARRAS"), TAlinRel::raEsquerda, {}, false);
        r.AddColuna(QStringLiteral("Unid."), QStringLiteral("UNIDADE"), TAlinRel::raCentro, {}, false);
        r.AddColuna(QString::fromUtf8("Situação na carga"), QStringLiteral("SITUACAO"), TAlinRel::raEsquerda, {}, false);
        int atual = 0;
        TLeituraRelatorio leitura;
        leitura.campos = {QStringLiteral("CODIGO"),     QStringLiteral("DESCRICAO"), QStringLiteral("PESADO"),
                          QStringLiteral("COD_BALANCA"), QStringLiteral("COD_BARRAS"), QStringLiteral("UNIDADE"),
                          QStringLiteral("SITUACAO")};
        leitura.primeiro = [&atual] { atual = 0; };
        leitura.eof = [&] { return atual >= linhas.size(); };
        leitura.proximo = [&atual] { ++atual; };
        leitura.campo = [&](const QString& nome) {
            const TLinhaDiagnostico& l = linhas[atual];
            const QVariantList v = {l.Codigo, l.Descricao, l.Pesado, l.CodBalanca, l.CodBarras, l.Unidade, l.Situacao};
            return TCampo(nome, v.value(leitura.campos.indexOf(nome)));
        };
        r.CarregarLeitura(leitura);
        LogInfo(kEstoque, QStringLiteral("diagnostico da balanca"), QStringLiteral("%1 produto(s)").arg(linhas.size()));
        r.Abrir();
    } catch (const std::exception& e) {
        LogErro(kEstoque, QStringLiteral("diagnostico da balanca"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
}

void TfrmBalanca::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
