#include "boletos/telas/FrmCBRconfig.h"

#include "boletos/EdicaoConfigCobranca.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmCBRconfig::TfrmCBRconfig(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCBRconfig"));
    setWindowTitle(QString::fromUtf8("Configuração de Boletos"));
    setFont(FonteDoTexto(12));
    resize(980, 600);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Configuração de Boletos"),
                                    QString::fromUtf8("Banco, carteira e pastas da remessa e do retorno; registro online pela API, "
                                                      "PIX e encargos do boleto.")));
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(16, 12, 16, 12);
    const TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(dados);
    auto campo = [&](const char* nome, const QString& valor) {
        auto* l = new QLineEdit(valor, corpo);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    cbTipo = new QComboBox(corpo);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItem(QString::fromUtf8("(não definido)"), QStringLiteral("cobNenhum"));
    for (const boleto::TBancoConhecido& b : boleto::BancosConhecidos())
        cbTipo->addItem(QStringLiteral("%1 - %2 - %3").arg(b.Numero, 3, 10, QLatin1Char('0')).arg(b.Nome, b.TipoCobranca.mid(3)),
                        b.TipoCobranca);
    const int atual = cbTipo->findData(e.TipoCobranca);
    cbTipo->setCurrentIndex(atual < 0 ? 0 : atual);
    cbCnab = new QComboBox(corpo);
    cbCnab->setObjectName(QStringLiteral("cbCnab"));
    cbCnab->addItems({QStringLiteral("CNAB 240"), QStringLiteral("CNAB 400")});
    cbCnab->setCurrentText(e.Cnab);
    cbForma = new QComboBox(corpo);
    cbForma->setObjectName(QStringLiteral("cbForma"));
    cbForma->addItem(QStringLiteral("CNAB - Remessa/Retorno"), QStringLiteral("C"));
    cbForma->addItem(QStringLiteral("API - Registro Online"), QStringLiteral("A"));
    cbForma->setCurrentIndex(e.FormaRegistro == QLatin1String("A") ? 1 : 0);
    edAgencia = campo("edAgencia", e.Agencia);
    edAgenciaDig = campo("edAgenciaDig", e.AgenciaDigito);
    edConta = campo("edConta", e.Conta);
    edContaDig = campo("edContaDig", e.ContaDigito);
    edCedente = campo("edCedente", e.CodCedente);
    edConvenio = campo("edConvenio", e.Convenio);
    edCarteira = campo("edCarteira", e.Carteira);
    edModalidade = campo("edModalidade", e.Modalidade);
    edLocal = campo("edLocal", e.LocalPagamento);
    edInstrucao1 = campo("edInstrucao1", e.Instrucao1);
    edEnvia = campo("edEnvia", e.DirEnvia);
    edRecebe = campo("edRecebe", e.DirRecebe);
    edNumero = campo("edNumero", e.NumeroBoleto > 0 ? QString::number(e.NumeroBoleto) : QString());
    edMulta = campo("edMulta", e.Multa);
    edJuros = campo("edJuros", e.JurosMes);
    edProtesto = campo("edProtesto", e.DiasProtesto);
    edClientId = campo("edClientId", e.ClientId);
    edSecret = campo("edSecret", QString());
    edSecret->setEchoMode(QLineEdit::Password);
    edSecret->setPlaceholderText(e.TemClientSecret ? QStringLiteral("******** (digite para trocar)") : QString());
    cbAmbiente = new QComboBox(corpo);
    cbAmbiente->setObjectName(QStringLiteral("cbAmbiente"));
    cbAmbiente->addItem(QString::fromUtf8("Produção"), 0);
    cbAmbiente->addItem(QString::fromUtf8("Homologação"), 1);
    cbAmbiente->setCurrentIndex(e.Ambiente == 1 ? 1 : 0);
    edKeyUser = campo("edKeyUser", QString());
    edKeyUser->setEchoMode(QLineEdit::Password);
    edKeyUser->setPlaceholderText(e.KeyUser.isEmpty() ? QString() : QStringLiteral("******** (digite para trocar)"));
    edArqPfx = campo("edArqPfx", e.ArqPfx);
    edSenhaPfx = campo("edSenhaPfx", QString());
    edSenhaPfx->setEchoMode(QLineEdit::Password);
    edSenhaPfx->setPlaceholderText(e.TemSenhaPfx ? QStringLiteral("******** (digite para trocar)") : QString());
    auto* pfx = new QWidget(corpo);
    auto* linhaPfx = new QHBoxLayout(pfx);
    linhaPfx->setContentsMargins(0, 0, 0, 0);
    linhaPfx->addWidget(edArqPfx, 1);
    auto* escolherPfx = new QPushButton(QStringLiteral("..."), pfx);
    escolherPfx->setObjectName(QStringLiteral("btnArqPfx"));
    escolherPfx->setToolTip(QStringLiteral("Escolher o certificado PFX"));
    linhaPfx->addWidget(escolherPfx);
    connect(escolherPfx, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Certificado PFX da API"), edArqPfx->text(),
                                                       QStringLiteral("Certificado PFX (*.pfx *.p12);;Todos (*)"));
        if (!f.isEmpty()) edArqPfx->setText(f);
    });
    int l = 0;
    const auto linha = [&](const QString& r1, QWidget* w1, const QString& r2, QWidget* w2) {
        g->addWidget(new QLabel(r1, corpo), l, 0);
        g->addWidget(w1, l, 1);
        if (w2) {
            g->addWidget(new QLabel(r2, corpo), l, 2);
            g->addWidget(w2, l, 3);
        }
        ++l;
    };
    linha(QStringLiteral("Tipo"), cbTipo, QStringLiteral("Layout"), cbCnab);
    linha(QString::fromUtf8("Agência"), edAgencia, QString::fromUtf8("Dígito"), edAgenciaDig);
    linha(QStringLiteral("Conta"), edConta, QString::fromUtf8("Dígito"), edContaDig);
    linha(QString::fromUtf8("Código Cedente"), edCedente, QString::fromUtf8("Convênio"), edConvenio);
    linha(QStringLiteral("Carteira"), edCarteira, QString::fromUtf8("Modalidade / Variação"), edModalidade);
    linha(QString::fromUtf8("Numeração Inicial"), edNumero, QString(), nullptr);
    linha(QStringLiteral("Local de Pagamento"), edLocal, QString::fromUtf8("Instrução 1"), edInstrucao1);
    linha(QStringLiteral("Remessa"), edEnvia, QStringLiteral("Retorno"), edRecebe);
    linha(QStringLiteral("Multa %:"), edMulta, QString::fromUtf8("Juros % mês:"), edJuros);
    linha(QStringLiteral("Protesto (dias):"), edProtesto, QString(), nullptr);
    linha(QStringLiteral("Forma de registro"), cbForma, QStringLiteral("Ambiente"), cbAmbiente);
    linha(QStringLiteral("Client ID"), edClientId, QStringLiteral("Client Secret"), edSecret);
    linha(QStringLiteral("Key User / Developer Application Key"), edKeyUser, QString(), nullptr);
    linha(QStringLiteral("Certificado PFX (.pfx/.p12)"), pfx, QStringLiteral("Senha do PFX"), edSenhaPfx);
    g->setRowStretch(l, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    caixa->addWidget(corpo, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);  // in a layout the bar has no height of its own
    CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Gravar"), QStringLiteral("Grava a configuração"), [this] { Gravar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btnGravar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Cancelar"), QStringLiteral("Fecha sem gravar"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

bool TfrmCBRconfig::Gravar() {
    TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(m_dados);
    e.TipoCobranca = cbTipo->currentData().toString();
    e.Cnab = cbCnab->currentText();
    e.FormaRegistro = cbForma->currentData().toString();
    e.Agencia = edAgencia->text();
    e.AgenciaDigito = edAgenciaDig->text();
    e.Conta = edConta->text();
    e.ContaDigito = edContaDig->text();
    e.CodCedente = edCedente->text();
    e.Convenio = edConvenio->text();
    e.Carteira = edCarteira->text();
    e.Modalidade = edModalidade->text();
    e.LocalPagamento = edLocal->text();
    e.Instrucao1 = edInstrucao1->text();
    e.DirEnvia = edEnvia->text();
    e.DirRecebe = edRecebe->text();
    e.ClientId = edClientId->text();
    e.Multa = edMulta->text();
    e.JurosMes = edJuros->text();
    e.DiasProtesto = edProtesto->text();
    e.NovoClientSecret = edSecret->text();
    e.Ambiente = cbAmbiente->currentData().toInt();
    e.NovaKeyUser = edKeyUser->text();
    e.ArqPfx = edArqPfx->text();
    e.NovaSenhaPfx = edSenhaPfx->text();
    bool ok = true;
    const QString numero = edNumero->text().trimmed();
    e.NumeroBoleto = numero.isEmpty() ? 0 : numero.toInt(&ok);
    if (!ok || (!numero.isEmpty() && numero.size() > 9)) e.NumeroBoleto = -1;
    try {
        GravarConfigCobranca(m_dados, e);
    } catch (const std::exception& erro) {
        MostrarErro(QString::fromUtf8("Configuração de Boletos"), MensagemDaExcecao(erro));
        return false;
    }
    accept();
    return true;
}

void TfrmCBRconfig::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return QDialog::keyPressEvent(e);
    if (e->key() == Qt::Key_F5) return void(Gravar());
    if (e->key() == Qt::Key_F11) return reject();
    QDialog::keyPressEvent(e);
}
