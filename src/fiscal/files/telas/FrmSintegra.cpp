#include "fiscal/files/telas/FrmSintegra.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/files/sintegra/FonteSintegraBanco.h"
#include "fiscal/files/sintegra/GeracaoSintegra.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmSintegra::TfrmSintegra(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados)
{
    setObjectName(QStringLiteral("frmSintegra"));
    setWindowTitle(QStringLiteral("Sintegra"));
    setFont(FonteDoTexto(12));
    resize(1000, 640);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Sintegra"),
                                    QStringLiteral("Arquivo do Convênio ICMS 57/95 do período, gravado na pasta Sintegra do programa.")));
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(16, 12, 16, 12);
    auto combo = [&](const char* nome, const QStringList& itens, int atual, bool ativo) {
        auto* c = new QComboBox(corpo);
        c->setObjectName(QLatin1String(nome));
        c->addItems(itens);
        c->setCurrentIndex(atual);
        c->setEnabled(ativo);
        return c;
    };
    ComboBox1 = combo("ComboBox1", {QStringLiteral("1 - Convênio 57/95 Versão 31/99 Alt. 30/02"),
                                    QStringLiteral("2 - Convênio 57/95 Versão 69/02 Alt. 142/02  "),
                                    QStringLiteral("3 - Convênio 57/95 Alt. 76/03")}, 2, false);
    ComboBox2 = combo("ComboBox2", {QStringLiteral("1 - Interestaduais - Somente operações sujeitas ao regime de Substituição Tributária"),
                                    QStringLiteral("2 - Interestaduais - Operações com ou sem Substituição Tributária"),
                                    QStringLiteral("3 - Totalidade das operações do informante")}, 2, false);
    ComboBox3 = combo("ComboBox3", {QStringLiteral("1 - Normal"), QStringLiteral("2 - Retificação Total de Arquivo"),
                                    QStringLiteral("5 - Desfazimento de Arquivo")}, 0, true);
    const TEmpresaSintegra empresa = TFonteSintegraBanco::Empresa(dados, dados.idEmpresa);
    Edit2 = new QLineEdit(empresa.Cnpj, corpo);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit3 = new QLineEdit(empresa.Ie, corpo);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    MaskEdit1 = new TCampoData(corpo);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new TCampoData(corpo);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    QDate ini, fim, inventario;
    GeracaoSintegra::PeriodoPadrao(Relogio::Agora().date(), ini, fim, inventario);
    MaskEdit3 = new TCampoData(corpo);
    MaskEdit3->setObjectName(QStringLiteral("MaskEdit3"));
    CheckBox1 = new QCheckBox(QStringLiteral("Gerar Inventário"), corpo);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    MaskEdit1->SetData(ini);
    MaskEdit2->SetData(fim);
    MaskEdit3->SetData(inventario);
    int l = 0;
    g->addWidget(new QLabel(QStringLiteral("Convênio"), corpo), l, 0);
    g->addWidget(ComboBox1, l++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Natureza das Operações Informadas"), corpo), l, 0);
    g->addWidget(ComboBox2, l++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Finalidade"), corpo), l, 0);
    g->addWidget(ComboBox3, l++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CNPJ"), corpo), l, 0);
    g->addWidget(Edit2, l, 1);
    g->addWidget(new QLabel(QStringLiteral("IE"), corpo), l, 2);
    g->addWidget(Edit3, l++, 3);
    g->addWidget(new QLabel(QStringLiteral("Inicial"), corpo), l, 0);
    g->addWidget(MaskEdit1, l, 1);
    g->addWidget(new QLabel(QStringLiteral("Final"), corpo), l, 2);
    g->addWidget(MaskEdit2, l++, 3);
    g->addWidget(new QLabel(QStringLiteral("Inventário"), corpo), l, 0);
    g->addWidget(MaskEdit3, l, 1);
    g->addWidget(CheckBox1, l++, 3);
    Memo1 = new QPlainTextEdit(corpo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    g->addWidget(Memo1, l, 0, 1, 4);
    g->setRowStretch(l, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    caixa->addWidget(corpo, 1);
    TPainelBS* rodape = CriarRodape(this);
    Button1 = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Gerar"), QStringLiteral("Gera o arquivo do período"),
                                 [this] { Button1Click(); }, fnProcessar);
    Button1->setObjectName(QStringLiteral("Button1"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

QString TfrmSintegra::Button1Click()
{
    const QDate ini = MaskEdit1->Data(), fim = MaskEdit2->Data();
    const QString recusa = GeracaoSintegra::ConferirPeriodo(MaskEdit1->Vazio() ? QDate() : ini,
                                                            MaskEdit2->Vazio() ? QDate() : fim, Relogio::Agora().date());
    if (!recusa.isEmpty()) {
        MostrarErro(recusa.startsWith(QLatin1String("A data inicial")) ? QStringLiteral("Intervalo inválido") : QStringLiteral("Erro"),
                    recusa);
        (recusa.startsWith(QLatin1String("A data inicial")) ? MaskEdit1 : MaskEdit2)->SetFocus();
        return {};
    }
    const bool inventario = CheckBox1->isChecked();
    if (inventario && (MaskEdit3->Vazio() || !MaskEdit3->Data().isValid() || MaskEdit3->Data().year() < 1990
                       || MaskEdit3->Data() > Relogio::Agora().date())) {
        MostrarErro(QStringLiteral("Erro"), QStringLiteral("Informe uma data de inventário válida, até hoje."));
        MaskEdit3->SetFocus();
        return {};
    }
    TPedidoSintegra p;
    p.GerarInventario = inventario;
    p.Empresa = TFonteSintegraBanco::Empresa(m_dados, m_dados.idEmpresa);
    p.Cabecalho.Inicio = ini;
    p.Cabecalho.Fim = fim;
    p.Cabecalho.Finalidade = ComboBox3->currentText().left(1);
    p.PastaDoPrograma = PastaDoPrograma::Caminho();
    Memo1->clear();
    QString caminho;
    try {
        TFonteSintegraBanco fonte(m_dados, m_dados.idEmpresa, ini, fim, inventario ? MaskEdit3->Data() : QDate());
        caminho = GeracaoSintegra::Gerar(p, fonte);
    } catch (const TErroArquivoFiscal& e) {
        MostrarErro(QStringLiteral("Erro"), QStringLiteral("Erro ao gerar arquivo do sintegra!\rErro: ") + e.Mensagem());
        return {};
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Erro"), QStringLiteral("Erro ao gerar arquivo do sintegra!\rErro: ") + MensagemDaExcecao(e));
        return {};
    }
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly))
        Memo1->setPlainText(QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Informar(QStringLiteral("Informação"), QStringLiteral("Geração concluída"));
    return caminho;
}

void TfrmSintegra::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
