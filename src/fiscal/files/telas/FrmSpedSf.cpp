#include "fiscal/files/telas/FrmSpedSf.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/files/efd/GeracaoSpedContribuicoes.h"
#include "fiscal/files/efd/GeracaoSpedFiscal.h"
#include "fiscal/files/Dados1601.h"
#include "fiscal/files/telas/Aba1601.h"
#include "fiscal/files/telas/FrmPreValidacaoSped.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

TFrmSpedSf::TFrmSpedSf(TDados& dados, QWidget* dono, TArquivoSped arquivo) : QDialog(dono), m_dados(dados), m_arquivo(arquivo)
{
    const bool contribuicoes = arquivo == TArquivoSped::Contribuicoes;
    const QString titulo = contribuicoes ? QStringLiteral("SPED Contribuições") : QStringLiteral("SPED Fiscal");
    setObjectName(contribuicoes ? QStringLiteral("FrmSpedSP") : QStringLiteral("FrmSpedSf"));
    setWindowTitle(titulo);
    setFont(FonteDoTexto(12));
    resize(900, 620);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, titulo,
                                    (contribuicoes ? QStringLiteral("EFD-Contribuições (PIS/COFINS)") : QStringLiteral("EFD ICMS/IPI"))
                                        + QStringLiteral(" do mês: os documentos são copiados, conferidos e o "
                                                         "arquivo é gravado na pasta Sped do programa.")));
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(16, 12, 16, 12);
    int linha = 0;
    auto rotulo = [&](const QString& t) { g->addWidget(new QLabel(t, corpo), linha, 0); };
    rotulo(QStringLiteral("Empresa"));
    cbEmpresa = new QLabel(GeracaoSpedFiscal::NomeDaEmpresa(dados, dados.idEmpresa), corpo);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    g->addWidget(cbEmpresa, linha++, 1, 1, 3);
    rotulo(QStringLiteral("Contador"));
    cbContador = new QComboBox(corpo);
    cbContador->setObjectName(QStringLiteral("cbContador"));
    for (const auto& [codigo, nome] : GeracaoSpedFiscal::Contadores(dados))
        cbContador->addItem(nome, codigo);
    // The accountant of code 1 by default.
    if (const int i = cbContador->findData(1); i >= 0)
        cbContador->setCurrentIndex(i);
    g->addWidget(cbContador, linha++, 1, 1, 3);
    rotulo(QStringLiteral("Período de"));
    dtIni = new TCampoData(corpo);
    dtIni->setObjectName(QStringLiteral("dtIni"));
    dtIni->Edit()->setObjectName(QStringLiteral("dtIniTexto"));
    g->addWidget(dtIni, linha, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), corpo), linha, 2);
    dtFim = new TCampoData(corpo);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    dtFim->Edit()->setObjectName(QStringLiteral("dtFimTexto"));
    g->addWidget(dtFim, linha++, 3);
    rotulo(QStringLiteral("Tipo"));
    CbTipo = new QComboBox(corpo);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbTipo->addItems({QStringLiteral("ORIGINAL"), QStringLiteral("SUBSTITUTO")});
    g->addWidget(CbTipo, linha, 1);
    ckSemMovimento = new QCheckBox(QStringLiteral("Sem Movimento"), corpo);
    ckSemMovimento->setObjectName(QStringLiteral("ckSemMovimento"));
    g->addWidget(ckSemMovimento, linha++, 3);
    if (!contribuicoes) {
        ckInventario = new QCheckBox(QStringLiteral("Gerar Sped com inventário"), corpo);
        ckInventario->setObjectName(QStringLiteral("ckInventario"));
        g->addWidget(ckInventario, linha++, 1, 1, 3);
        rotulo(QStringLiteral("Data Inventário:"));
        dtInventario = new TCampoData(corpo);
        dtInventario->setObjectName(QStringLiteral("dtInventario"));
        dtInventario->setEnabled(false);
        g->addWidget(dtInventario, linha, 1);
        cbMotivo = new QComboBox(corpo);
        cbMotivo->setObjectName(QStringLiteral("cbMotivo"));
        cbMotivo->addItems({QStringLiteral("01 - No final no período"),
                            QStringLiteral("02 - Na mudança de forma de tributação da mercadoria (ICMS)"),
                            QStringLiteral("03 - Na solicitação da baixa cadastral, paralisação temporária e outras situações"),
                            QStringLiteral("04 - Na alteração de regime de pagamento – condição do contribuinte"),
                            QStringLiteral("05 - Por determinação dos fiscos")});
        cbMotivo->setEnabled(false);
        g->addWidget(new QLabel(QStringLiteral("Motivo Inventário:"), corpo), linha, 2);
        g->addWidget(cbMotivo, linha++, 3);
        connect(ckInventario, &QCheckBox::toggled, this, [this](bool marcado) {
            dtInventario->setEnabled(marcado);
            cbMotivo->setEnabled(marcado);
        });
    }
    if (contribuicoes) {
        rotulo(QStringLiteral("Número do Recibo"));
        Edit1 = new QLineEdit(corpo);
        Edit1->setObjectName(QStringLiteral("Edit1"));
        Edit1->setMaxLength(41);
        Edit1->setPlaceholderText(QStringLiteral("recibo do arquivo substituído"));
        g->addWidget(Edit1, linha++, 1, 1, 3);
    }
    rotulo(QStringLiteral("Arquivo"));
    edArq = new QLineEdit(corpo);
    edArq->setObjectName(QStringLiteral("edArq"));
    edArq->setReadOnly(true);
    g->addWidget(edArq, linha++, 1, 1, 3);
    pnlProgresso = new QWidget(corpo);
    pnlProgresso->setObjectName(QStringLiteral("pnlProgresso"));
    {
        auto* pp = new QGridLayout(pnlProgresso);
        pp->setContentsMargins(0, 4, 0, 4);
        lblPassoTitulo = new QLabel(contribuicoes ? QStringLiteral("Gerando SPED Contribuições...") : QStringLiteral("Gerando SPED Fiscal..."),
                                    pnlProgresso);
        lblPassoTitulo->setObjectName(QStringLiteral("lblPassoTitulo"));
        QFont negrito = lblPassoTitulo->font();
        negrito.setBold(true);
        lblPassoTitulo->setFont(negrito);
        lblPasso = new QLabel(QStringLiteral("Iniciando..."), pnlProgresso);
        lblPasso->setObjectName(QStringLiteral("lblPasso"));
        pbProgresso = new QProgressBar(pnlProgresso);
        pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
        pp->addWidget(lblPassoTitulo, 0, 0);
        pp->addWidget(lblPasso, 0, 1);
        pp->addWidget(pbProgresso, 1, 0, 1, 2);
        pp->setColumnStretch(1, 1);
    }
    pnlProgresso->hide();
    g->addWidget(pnlProgresso, linha++, 0, 1, 4);
    memoLog = new QPlainTextEdit(corpo);
    memoLog->setObjectName(QStringLiteral("memoLog"));
    memoLog->setReadOnly(true);
    memoLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    g->addWidget(memoLog, linha++, 0, 1, 4);
    g->setRowStretch(linha - 1, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    if (contribuicoes) {
        caixa->addWidget(corpo, 1);
    } else {
        // The hand-typed register 1601 sits on a second tab.
        abas = new TAbasBS(this);
        abas->setObjectName(QStringLiteral("abas"));
        abas->SetItens({QStringLiteral("Dados SPED"), QStringLiteral("Dados 1601")});
        caixa->addWidget(abas);
        m_paginas = new QStackedWidget(this);
        m_paginas->addWidget(corpo);
        aba1601 = new TAba1601(dados, m_paginas);
        m_paginas->addWidget(aba1601);
        caixa->addWidget(m_paginas, 1);
        connect(abas, &TAbasBS::OnTrocar, this, [this] { m_paginas->setCurrentIndex(abas->Indice()); });
    }
    TPainelBS* rodape = CriarRodape(this);
    cxGerar = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Gerar"), QStringLiteral("Gera o arquivo do mês"),
                                 [this] { cxGerarClick(); }, fnProcessar);
    cxGerar->setObjectName(QStringLiteral("cxGerar"));
    cxSair = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    cxSair->setObjectName(QStringLiteral("cxSair"));
    caixa->addWidget(rodape);

    const QDate hoje = Relogio::Agora().date();
    dtIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    dtFim->SetData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    connect(dtIni, &TCampoData::OnTrocar, this, [this] { dtIniExit(); });
    connect(dtFim, &TCampoData::OnTrocar, this, [this] { dtFimExit(); });
    InstalarFocoSublinhado(this);
    NomeCaminho();
}

void TFrmSpedSf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (aba1601)
        aba1601->HabilitarGrade1601();
}

void TFrmSpedSf::IniciarProgresso(int maximo)
{
    m_passo = 0;
    memoLog->clear();
    lblPasso->setText(QStringLiteral("Iniciando..."));
    pnlProgresso->show();
    cxGerar->setEnabled(false);
    cxSair->setEnabled(false);
    pbProgresso->setRange(0, maximo);
    pbProgresso->setValue(0);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmSpedSf::RegistrarPasso(const QString& linha)
{
    m_passo = std::min(m_passo + 1, pbProgresso->maximum());
    // The line comes as "hh:mm:ss  texto": the label shows the text.
    const int corte = linha.indexOf(QStringLiteral("  "));
    lblPasso->setText(corte == 8 ? linha.mid(10) : linha);
    memoLog->appendPlainText(linha);
    pbProgresso->setValue(m_passo);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmSpedSf::EncerrarProgresso()
{
    pbProgresso->setValue(pbProgresso->maximum());
    lblPasso->setText(QStringLiteral("Concluído."));
    pnlProgresso->hide();
    cxGerar->setEnabled(true);
    cxSair->setEnabled(true);
}

void TFrmSpedSf::dtIniExit()
{
    const QDate i = dtIni->Data();
    if (!i.isValid())
        return;
    const QDate fim(i.year(), i.month(), i.daysInMonth());
    if (dtFim->Data() != fim)
        dtFim->SetData(fim);
    NomeCaminho();
}

void TFrmSpedSf::dtFimExit()
{
    const QDate f = dtFim->Data();
    if (!f.isValid())
        return;
    const QDate ini(f.year(), f.month(), 1);
    if (dtIni->Data() != ini)
        dtIni->SetData(ini);
    NomeCaminho();
}

void TFrmSpedSf::NomeCaminho()
{
    // The inventory date follows the period's end until the user asks for an inventory.
    if (ckInventario && !ckInventario->isChecked())
        dtInventario->SetData(dtFim->Data());
    edArq->setText(m_arquivo == TArquivoSped::Contribuicoes
                       ? GeracaoSpedContribuicoes::NomeDoArquivo(m_dados, m_dados.idEmpresa, dtIni->Data())
                       : GeracaoSpedFiscal::NomeDoArquivo(m_dados, m_dados.idEmpresa, dtIni->Data()));
}

void TFrmSpedSf::cxGerarClick()
{
    const bool contribuicoes = m_arquivo == TArquivoSped::Contribuicoes;
    if (contribuicoes && CbTipo->currentIndex() != 0) {
        const QString recusa = GeracaoSpedContribuicoes::ConferirRecibo(Edit1->text());
        if (!recusa.isEmpty()) {
            Avisar(QStringLiteral("Falta preencher"), recusa);
            Edit1->setFocus();
            return;
        }
    }
    TPedidoSpedFiscal p;
    p.Empresa = m_dados.idEmpresa;
    p.Contador = cbContador->currentData().toInt();
    p.Usuario = m_dados.idUsuario;
    p.Inicio = dtIni->Data();
    p.Fim = dtFim->Data();
    p.Substituto = CbTipo->currentIndex() != 0;
    if (Edit1)
        p.Recibo = Edit1->text().trimmed();
    if (ckInventario && ckInventario->isChecked()) {
        p.Inventario = true;
        p.DataInventario = dtInventario->Data();
        p.MotivoInventario = cbMotivo->currentIndex() + 1;
    }
    p.SemMovimento = ckSemMovimento->isChecked();
    p.PastaDoPrograma = PastaDoPrograma::Caminho();
    p.MostrarPendencias = [this](const QList<TInconsistencia>& pendencias) {
        return TFrmPreValidacaoSped::Perguntar(pendencias, this, m_arquivo);
    };
    QString erro;
    TResultadoSpedFiscal r;
    IniciarProgresso(1);
    try {
        pbProgresso->setMaximum(contribuicoes ? GeracaoSpedContribuicoes::MaximoDePassos()
                                              : GeracaoSpedFiscal::MaximoDePassos(p.Inventario, Dados1601::Tem1601(m_dados, p.Empresa),
                                                                                  p.SemMovimento));
        const auto registrar = [this](const QString& linha) { RegistrarPasso(linha); };
        r = contribuicoes ? GeracaoSpedContribuicoes::Gerar(m_dados, p, registrar)
                          : GeracaoSpedFiscal::Gerar(m_dados, p, registrar);
    } catch (const TErroArquivoFiscal& e) {
        erro = e.Mensagem();
    } catch (const std::invalid_argument& e) {
        erro = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    EncerrarProgresso();
    if (aba1601)
        aba1601->HabilitarGrade1601();
    if (!erro.isEmpty()) {
        memoLog->appendPlainText(QStringLiteral("Falha ao gerar SPED: ") + erro);
        if (contribuicoes)
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Falha ao gerar SPED Contribuições: ") + erro);
        else if (Confirmar(QStringLiteral("Sped Fiscal"), QStringLiteral("Sped está com erro!\rDeseja visualizar erro?")))
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Falha ao gerar SPED: ") + erro);
        return;
    }
    if (r.Gerado)
        InformarSucesso(QStringLiteral("Pronto"),
                        contribuicoes ? QStringLiteral("Sped Contribuições Gerado com sucesso")
                                      : QStringLiteral("Sped Fiscal Gerado com sucesso"),
                        {r.Caminho});
    else if (!r.Mensagem.isEmpty())
        Informar(r.Titulo, r.Mensagem);
}

void TFrmSpedSf::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        cxGerarClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
