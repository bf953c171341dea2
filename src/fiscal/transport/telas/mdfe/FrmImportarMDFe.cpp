#include "fiscal/transport/telas/mdfe/FrmImportarMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "fiscal/transport/mdfe/ImportacaoMDFe.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmImportarMDFe::TfrmImportarMDFe(TDados& dados, int mdfe, QWidget* dono) : QDialog(dono), d(dados), m_mdfe(mdfe) {
    setObjectName(QStringLiteral("frmImportarMDFe"));
    setWindowTitle(QStringLiteral("Importar para o MDF-e"));
    setFont(FonteDoTexto(11));
    resize(720, 330);
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("XML de CT-e ou NF-e"), QString(), QStringLiteral("XML (*.xml)"));
    };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Importar para o MDF-e"),
                                    QStringLiteral("Traga para o manifesto as notas e os conhecimentos já emitidos ou os XML de terceiros.")));
    auto* area = new QWidget(this);
    auto* f = new QFormLayout(area);
    f->setContentsMargins(24, 12, 24, 12);
    ckLerXml = new QCheckBox(QStringLiteral("Ler XML"), area);
    ckLerXml->setObjectName(QStringLiteral("ckLerXml"));
    cbTipo = new QComboBox(area);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("CTE"), QStringLiteral("NFE")});
    cbTipo->setCurrentText(QStringLiteral("NFE"));
    lbEmpresa = new QLabel(QStringLiteral("Empresa"), area);
    lbEmpresa->setObjectName(QStringLiteral("lbEmpresa"));
    cbEmpresa = new QComboBox(area);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    try {
        for (const EditorMDFe::TOpcao& e : EditorMDFe::Empresas(d.Conexao)) cbEmpresa->addItem(e.Texto, e.Codigo);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("empresas da importacao"), MensagemDaExcecao(e));
    }
    cbEmpresa->setCurrentIndex(std::max(0, cbEmpresa->findData(d.idEmpresa)));
    edNumero = new QLineEdit(area);
    edNumero->setObjectName(QStringLiteral("edNumero"));
    edNumero->setMaxLength(9);
    edNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edNumero));
    edCaminho = new QLineEdit(area);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btProcurar = CriarBotaoDaFuncao(area, QStringLiteral("Procurar"), QStringLiteral("Escolhe o arquivo XML"), [this] {
        try {
            const QString arquivo = EscolherArquivo();
            if (!arquivo.isEmpty()) edCaminho->setText(arquivo);
        } catch (const std::exception&) {
            MostrarErro(QStringLiteral("Importar"), QStringLiteral("Erro ao carragar arquivo XML!"));
        }
    }, fnConsultar);
    btProcurar->setObjectName(QStringLiteral("btProcurar"));
    btProcurar->setFixedSize(120, 32);
    auto* caminho = new QHBoxLayout;
    caminho->addWidget(edCaminho, 1);
    caminho->addWidget(btProcurar);
    auto* escolhido = new QVBoxLayout;
    escolhido->addWidget(cbEmpresa);
    escolhido->addLayout(caminho);
    f->addRow(QString(), ckLerXml);
    f->addRow(QStringLiteral("Tipo"), cbTipo);
    f->addRow(lbEmpresa, escolhido);
    f->addRow(QStringLiteral("Número"), edNumero);
    caixa->addWidget(area, 1);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Importar"), QStringLiteral("Traz o documento para o manifesto"), [this] { Importar(); },
                       fnGravar)
        ->setObjectName(QStringLiteral("btImportar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Volta ao manifesto"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    connect(ckLerXml, &QCheckBox::toggled, this, [this] { AplicarLerXml(); });
    AplicarLerXml();
}

void TfrmImportarMDFe::AplicarLerXml() {
    const bool xml = ckLerXml->isChecked();
    lbEmpresa->setText(xml ? QStringLiteral("Caminho") : QStringLiteral("Empresa"));
    cbEmpresa->setVisible(!xml);
    edNumero->setEnabled(!xml);
    edCaminho->setVisible(xml);
    btProcurar->setVisible(xml);
}

void TfrmImportarMDFe::Importar() {
    TImportacaoMDFe r;
    try {
        if (ckLerXml->isChecked()) {
            QFile f(edCaminho->text().trimmed());
            if (edCaminho->text().trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
                Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Arquivo não encontrado!"));
                accept();
                return;
            }
            // No fiscal XML comes near this size; a bigger file is not read whole.
            r = ImportarXmlNoMDFe(d.Conexao, m_mdfe, f.read(20 * 1024 * 1024), d.idUsuario);
        } else {
            const int empresa = cbEmpresa->currentData().toInt();
            const int numero = edNumero->text().trimmed().toInt();
            r = cbTipo->currentText() == QLatin1String("CTE") ? ImportarCTePorNumero(d.Conexao, m_mdfe, empresa, numero, d.idUsuario)
                                                              : ImportarNFePorNumero(d.Conexao, m_mdfe, empresa, numero, d.idUsuario);
        }
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("importar para o MDF-e"), MensagemDaExcecao(e));
        r.Mensagem = MensagemDaExcecao(e);
    }
    if (!r.Mensagem.isEmpty()) Avisar(r.Importado ? QStringLiteral("Importado") : cbTipo->currentText() == QLatin1String("CTE") ? QStringLiteral("CT-e") : QStringLiteral("Importar"), r.Mensagem);
    accept();
}

void TfrmImportarMDFe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        Importar();
        return;
    }
    QDialog::keyPressEvent(e);
}
