#include "boletos/telas/FrmCBRconfig.h"

#include "boletos/EdicaoConfigCobranca.h"
#include "boletos/RegrasBoleto.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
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
    // Three pages: the bank and its files, the registration online, PIX and charges.
    abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("abasConfig"));
    QWidget* paginas[3];
    QGridLayout* grades[3];
    int linhas[3] = {0, 0, 0};
    const QString titulos[3] = {QString::fromUtf8("&Cobrança"), QStringLiteral("&Registro online"), QStringLiteral("&PIX e encargos")};
    for (int i = 0; i < 3; ++i) {
        paginas[i] = new QWidget(abas);
        grades[i] = new QGridLayout(paginas[i]);
        grades[i]->setContentsMargins(16, 12, 16, 12);
        grades[i]->setColumnStretch(1, 1);
        grades[i]->setColumnStretch(3, 1);
        abas->addTab(paginas[i], titulos[i]);
    }
    QWidget* corpo = paginas[0];
    const TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(dados);
    auto campo = [&](const char* nome, const QString& valor) {
        auto* l = new QLineEdit(valor, corpo);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    cbTipo = new QComboBox(corpo);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Every type is offered; one the boleto engine cannot serve is refused
    // when saved.
    for (const boleto::TTipoCobranca& t : boleto::TiposDeCobranca())
        cbTipo->addItem(regras_boleto::ItemDoTipoDeCobranca(t), QLatin1String(t.Nome));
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
    edEspecie = campo("edEspecie", e.EspecieDoc);
    edMoeda = campo("edMoeda", e.Moeda);
    edAceite = campo("edAceite", e.Aceite);
    edLocal = campo("edLocal", e.LocalPagamento);
    edInstrucao1 = campo("edInstrucao1", e.Instrucao1);
    edEnvia = campo("edEnvia", e.DirEnvia);
    edRecebe = campo("edRecebe", e.DirRecebe);
    edRecebeBkp = campo("edRecebeBkp", e.DirRecebeBkp);
    edVersaoApi = campo("edVersaoApi", e.VersaoApi);
    // Under "Versão API": what the chosen bank's interface expects.
    lbDicaVersaoApi = new QLabel(regras_boleto::DicaDaVersaoApiInicial(), corpo);
    lbDicaVersaoApi->setObjectName(QStringLiteral("lbDicaVersaoApi"));
    lbDicaVersaoApi->setWordWrap(true);
    connect(cbTipo, &QComboBox::currentIndexChanged, this,
            [this] { lbDicaVersaoApi->setText(regras_boleto::DicaDaVersaoApi(cbTipo->currentData().toString())); });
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
    edScope = campo("edScope", e.Scope);
    edArqCrt = campo("edArqCrt", e.ArqCrt);
    edArqKey = campo("edArqKey", e.ArqKey);
    edArqPfx = campo("edArqPfx", e.ArqPfx);
    edSenhaPfx = campo("edSenhaPfx", QString());
    edSenhaPfx->setEchoMode(QLineEdit::Password);
    edSenhaPfx->setPlaceholderText(e.TemSenhaPfx ? QStringLiteral("******** (digite para trocar)") : QString());
    cbLayout = new QComboBox(corpo);
    cbLayout->setObjectName(QStringLiteral("cbLayout"));
    cbLayout->addItems({QString::fromUtf8("Padrão"), QString::fromUtf8("Carnê"), QStringLiteral("Fatura"),
                        QStringLiteral("Padrão com Entrega"), QStringLiteral("Recibo no Topo"), QStringLiteral("Padrão Entrega 2"),
                        QStringLiteral("Fatura Detalhada"), QString::fromUtf8("Térmica 80mm"), QString::fromUtf8("Padrão com PIX"),
                        QString::fromUtf8("Prestação de Serviços"), QString::fromUtf8("Carnê A5")});
    cbLayout->setCurrentIndex(e.LayoutImpressao);
    ckPix = new QCheckBox(QStringLiteral("Gerar PIX no boleto (API)"), corpo);
    ckPix->setObjectName(QStringLiteral("ckPix"));
    ckPix->setChecked(e.Pix);
    cbPixTipo = new QComboBox(corpo);
    cbPixTipo->setObjectName(QStringLiteral("cbPixTipo"));
    cbPixTipo->addItems({QStringLiteral("Nenhuma"), QStringLiteral("E-mail"), QStringLiteral("CPF"), QStringLiteral("CNPJ"),
                         QStringLiteral("Celular"), QString::fromUtf8("Aleatória")});
    cbPixTipo->setCurrentIndex(e.PixTipoChave);
    edPixChave = campo("edPixChave", e.PixChave);
    // A path field with its chooser button.
    const auto arquivo = [&](QLineEdit* ed, const char* botao, const QString& dica, const QString& titulo, const QString& filtro) {
        auto* w = new QWidget(corpo);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(ed, 1);
        auto* escolher = new QPushButton(QStringLiteral("..."), w);
        escolher->setObjectName(QLatin1String(botao));
        escolher->setToolTip(dica);
        h->addWidget(escolher);
        connect(escolher, &QPushButton::clicked, this, [this, ed, titulo, filtro] {
            const QString f = QFileDialog::getOpenFileName(this, titulo, ed->text(), filtro);
            if (!f.isEmpty()) ed->setText(f);
        });
        return w;
    };
    // A folder field with its chooser button.
    const auto pasta = [&](QLineEdit* ed, const char* botao, const QString& dica) {
        auto* w = new QWidget(corpo);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(ed, 1);
        auto* escolher = new QPushButton(QStringLiteral("..."), w);
        escolher->setObjectName(QLatin1String(botao));
        escolher->setToolTip(dica);
        h->addWidget(escolher);
        connect(escolher, &QPushButton::clicked, this, [this, ed] {
            const QString p = QFileDialog::getExistingDirectory(this, QString::fromUtf8("Selecione um diretório"), ed->text());
            if (!p.isEmpty()) ed->setText(p);
        });
        return w;
    };
    QWidget* envia = pasta(edEnvia, "btnDirEnvia", QStringLiteral("Escolher a pasta da remessa"));
    QWidget* recebe = pasta(edRecebe, "btnDirRecebe", QStringLiteral("Escolher a pasta do retorno"));
    QWidget* recebeBkp = pasta(edRecebeBkp, "btnDirRecebeBkp", QStringLiteral("Escolher a pasta de backup do retorno"));
    QWidget* crt = arquivo(edArqCrt, "btnArqCrt", QStringLiteral("Escolher o certificado publico"), QString::fromUtf8("Certificado público da API"),
                           QStringLiteral("Certificado (*.crt *.pem *.cer);;Todos (*)"));
    QWidget* chave = arquivo(edArqKey, "btnArqKey", QStringLiteral("Escolher a chave privada"), QStringLiteral("Chave privada da API"),
                             QStringLiteral("Chave privada (*.key *.pem);;Todos (*)"));
    QWidget* pfx = arquivo(edArqPfx, "btnArqPfx", QStringLiteral("Escolher o certificado PFX"), QStringLiteral("Certificado PFX da API"),
                           QStringLiteral("Certificado PFX (*.pfx *.p12);;Todos (*)"));
    const auto linha = [&](int pagina, const QString& r1, QWidget* w1, const QString& r2, QWidget* w2) {
        QGridLayout* g = grades[pagina];
        int& l = linhas[pagina];
        g->addWidget(new QLabel(r1, paginas[pagina]), l, 0);
        w1->setParent(paginas[pagina]);
        g->addWidget(w1, l, 1);
        if (w2) {
            g->addWidget(new QLabel(r2, paginas[pagina]), l, 2);
            w2->setParent(paginas[pagina]);
            g->addWidget(w2, l, 3);
        }
        ++l;
    };
    linha(0, QStringLiteral("Tipo"), cbTipo, QStringLiteral("Layout"), cbCnab);
    linha(0, QString::fromUtf8("Agência"), edAgencia, QString::fromUtf8("Dígito"), edAgenciaDig);
    linha(0, QStringLiteral("Conta"), edConta, QString::fromUtf8("Dígito"), edContaDig);
    linha(0, QString::fromUtf8("Código Cedente"), edCedente, QString::fromUtf8("Convênio"), edConvenio);
    linha(0, QStringLiteral("Carteira"), edCarteira, QString::fromUtf8("Modalidade / Variação"), edModalidade);
    linha(0, QString::fromUtf8("Espécie"), edEspecie, QStringLiteral("Moeda"), edMoeda);
    linha(0, QStringLiteral("Aceite"), edAceite, QString::fromUtf8("Numeração Inicial"), edNumero);
    linha(0, QStringLiteral("Local de Pagamento"), edLocal, QString::fromUtf8("Instrução 1"), edInstrucao1);
    linha(0, QStringLiteral("Remessa"), envia, QStringLiteral("Retorno"), recebe);
    linha(0, QString::fromUtf8("Diretório de backup do recebimento"), recebeBkp, QString(), nullptr);
    linha(1, QStringLiteral("Forma de registro"), cbForma, QStringLiteral("Ambiente"), cbAmbiente);
    linha(1, QString::fromUtf8("Versão API"), edVersaoApi, QString(), nullptr);
    lbDicaVersaoApi->setParent(paginas[1]);
    grades[1]->addWidget(lbDicaVersaoApi, linhas[1]++, 1, 1, 3);
    linha(1, QStringLiteral("Client ID"), edClientId, QStringLiteral("Client Secret"), edSecret);
    linha(1, QStringLiteral("Key User / Developer Application Key"), edKeyUser, QStringLiteral("Scope (quando exigido pelo banco)"),
          edScope);
    linha(1, QString::fromUtf8("Certificado público (.crt/.pem)"), crt, QStringLiteral("Chave privada (.key/.pem)"), chave);
    linha(1, QStringLiteral("Certificado PFX (.pfx/.p12)"), pfx, QStringLiteral("Senha do PFX"), edSenhaPfx);
    linha(2, QString(), ckPix, QString(), nullptr);
    linha(2, QStringLiteral("Tipo da chave"), cbPixTipo, QStringLiteral("Chave PIX"), edPixChave);
    linha(2, QStringLiteral("Multa %:"), edMulta, QString::fromUtf8("Juros % mês:"), edJuros);
    linha(2, QStringLiteral("Protesto (dias):"), edProtesto, QStringLiteral("Layout:"), cbLayout);
    for (int i = 0; i < 3; ++i) grades[i]->setRowStretch(linhas[i], 1);
    caixa->addWidget(abas, 1);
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
    e.DirRecebeBkp = edRecebeBkp->text();
    e.EspecieDoc = edEspecie->text();
    e.Moeda = edMoeda->text();
    e.Aceite = edAceite->text();
    e.VersaoApi = edVersaoApi->text();
    e.ClientId = edClientId->text();
    e.Multa = edMulta->text();
    e.JurosMes = edJuros->text();
    e.DiasProtesto = edProtesto->text();
    e.NovoClientSecret = edSecret->text();
    e.Ambiente = cbAmbiente->currentData().toInt();
    e.NovaKeyUser = edKeyUser->text();
    e.ArqPfx = edArqPfx->text();
    e.ArqCrt = edArqCrt->text();
    e.ArqKey = edArqKey->text();
    e.Scope = edScope->text();
    e.LayoutImpressao = cbLayout->currentIndex();
    e.Pix = ckPix->isChecked();
    e.PixTipoChave = cbPixTipo->currentIndex();
    e.PixChave = edPixChave->text();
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
