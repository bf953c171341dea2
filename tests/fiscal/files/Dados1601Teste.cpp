// Register 1601 typed by hand on the "Dados 1601" tab: values read and
// refused at the rules, each company's rows its own (typing, listing,
// "Limpar Dados" and the run that writes them), and the form's progress
// panel counting the run's steps.
#include "ArquivosDeTeste.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/files/Dados1601.h"
#include "fiscal/files/efd/GeracaoSpedFiscal.h"
#include "fiscal/files/telas/Aba1601.h"
#include "fiscal/files/telas/FrmSpedSf.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/sped/ConferenciaEfd.h"
#include "support/BancoMigrado.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace ArquivosDeTeste;

namespace {
class Dados1601Teste : public ::testing::Test {
protected:
    TBancoMigrado banco;
    TDados dados;
    QTemporaryDir pasta;
    QStringList perguntas;
    int resposta = 1;

    void SetUp() override
    {
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        for (int e : {1, 2})
            X(QStringLiteral("UPDATE OR INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, UF, ID_CIDADE, CRT) VALUES "
                             "(%1, 'LOJA %1 LTDA', 'LOJA %1', '12.345.678/000%1-90', 'SP', 3550308, 3) MATCHING (CODIGO)").arg(e));
        X("INSERT INTO CONTADOR (CODIGO, NOME) VALUES (1, 'MARIA CONTADORA')");
        for (int e : {1, 2})
            X(QStringLiteral("INSERT INTO SPED_CONFIG (FK_EMPRESA, IND_CART, CONFIG_1601) VALUES (%1, 'S', 'M')").arg(e));
        Pessoa(60, "S", "ADQUIRENTE CREDITO");
        Pessoa(61, "S", "ADQUIRENTE DEBITO");
        Pessoa(62, "N", "CLIENTE COMUM");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            perguntas << p.titulo + QStringLiteral(": ") + p.mensagem;
            return TRespostaDialogo{resposta, {}};
        });
    }
    void TearDown() override { DefinirApresentadorDialogo({}); }
    void X(const QString& sql) { TConsulta(dados.Conexao, sql).Executar(); }
    void Pessoa(int codigo, const char* adm, const char* nome)
    {
        X(QStringLiteral("INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
                         "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) VALUES (1, %1, 'JURIDICA', '', '', '%3', '%3', '', '1', 'CENTRO', "
                         "0, 'X', 'SP', '01000000', '2020-01-01', 'N', 'N', 'N', '%2', 'N', 'N', 'S')").arg(codigo).arg(adm, nome));
    }
    TLinha1601 Linha(const char* participante, qint64 vendas)
    {
        TLinha1601 l;
        l.CodPartIp = QString::fromLatin1(participante);
        l.TotVs = Decimal(vendas, 2);
        return l;
    }
    int Linhas1601() const
    {
        TConsulta q(const_cast<TDados&>(dados).Conexao, QStringLiteral("SELECT COUNT(*) FROM SPED_1601"));
        q.Abrir();
        return q.Campo(0).ComoInteiro();
    }
    TPedidoSpedFiscal Pedido(int empresa) const
    {
        TPedidoSpedFiscal p;
        p.Empresa = empresa;
        p.Contador = 1;
        p.Usuario = 1;
        p.Inicio = QDate(2024, 3, 1);
        p.Fim = QDate(2024, 3, 31);
        p.PastaDoPrograma = pasta.path();
        return p;
    }
};
}

TEST_F(Dados1601Teste, ValoresDigitadosLidosOuRecusados)
{
    const struct {
        const char* texto;
        const char* valor;   // nullptr: refused
    } casos[] = {{"1.234,56", "1234.56"}, {"12,5", "12.50"}, {"", "0.00"}, {"0", "0.00"}, {"-1", nullptr}, {"abc", nullptr},
                 {"1,234", nullptr},      {"1e3", nullptr},  {"\u0661\u0662", nullptr}, {"99999999999999999999", nullptr},
                 {"999999999999999,99", "999999999999999.99"}};
    for (const auto& c : casos) {
        Decimal v(7, 0);
        const TRecusa r = Dados1601::LerValor(QString::fromUtf8(c.texto), QStringLiteral("TOT_VS"), v);
        if (c.valor) {
            EXPECT_TRUE(r.Vazia()) << c.texto << " " << r.Mensagem.toStdString();
            EXPECT_EQ(v.ParaTexto(), QString::fromLatin1(c.valor)) << c.texto;
        } else {
            EXPECT_FALSE(r.Vazia()) << c.texto;
            EXPECT_EQ(r.Campo, QStringLiteral("TOT_VS"));
        }
    }
    EXPECT_EQ(Dados1601::CodigoDoParticipante(QStringLiteral("360 - ADQUIRENTE CREDITO")), QStringLiteral("360"));
}

// Only a payment acquirer can be typed, and a refused row writes nothing.
TEST_F(Dados1601Teste, SoAdministradoraDePagamentosEntra)
{
    const QList<QPair<QString, QString>> lista = Dados1601::Administradoras(dados);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0], qMakePair(QStringLiteral("360"), QStringLiteral("360 - ADQUIRENTE CREDITO")));
    for (const char* recusado : {"362", "", "3999", "360'--"}) {
        TLinha1601 l = Linha(recusado, 100);
        EXPECT_EQ(Dados1601::Gravar(dados, 1, 1, l).Campo, QStringLiteral("COD_PART_IP")) << recusado;
    }
    TLinha1601 negativo = Linha("360", -1);
    EXPECT_EQ(Dados1601::Gravar(dados, 1, 1, negativo).Campo, QStringLiteral("TOT_VS"));
    EXPECT_EQ(Linhas1601(), 0);
    TLinha1601 l = Linha("360 - ADQUIRENTE CREDITO", 10050);
    EXPECT_TRUE(Dados1601::Gravar(dados, 1, 1, l).Vazia());
    EXPECT_GT(l.Codigo, 0);
    EXPECT_EQ(l.CodPartIp, QStringLiteral("360"));
    l.TotIss = Decimal(500, 2);
    EXPECT_TRUE(Dados1601::Gravar(dados, 1, 1, l).Vazia());
    EXPECT_EQ(Linhas1601(), 1);
    EXPECT_EQ(Dados1601::Listar(dados, 1)[0].TotIss, Decimal(500, 2));
}

// Two companies type their own totals: each lists, clears and writes only
// its own, and a run re-attaches only its company's typed rows.
TEST_F(Dados1601Teste, CadaEmpresaComSeusTotaisAteOArquivo)
{
    TLinha1601 a = Linha("360", 100000), b = Linha("361", 20000), c = Linha("360", 777);
    ASSERT_TRUE(Dados1601::Gravar(dados, 1, 1, a).Vazia());
    ASSERT_TRUE(Dados1601::Gravar(dados, 1, 1, b).Vazia());
    ASSERT_TRUE(Dados1601::Gravar(dados, 2, 1, c).Vazia());
    // Company 2 cannot change company 1's row through its code: refused, unchanged.
    a.TotVs = Decimal(1, 2);
    EXPECT_FALSE(Dados1601::Gravar(dados, 2, 1, a).Vazia());
    EXPECT_EQ(Dados1601::Listar(dados, 1).size(), 2);
    EXPECT_EQ(Dados1601::Listar(dados, 1)[0].TotVs, Decimal(100000, 2));
    EXPECT_EQ(Dados1601::Listar(dados, 2).size(), 1);
    EXPECT_TRUE(Dados1601::Tem1601(dados, 1));

    const TResultadoSpedFiscal r = GeracaoSpedFiscal::Gerar(dados, Pedido(1), {});
    ASSERT_TRUE(r.Gerado);
    Guardar(r.Caminho, QStringLiteral("sped"), QStringLiteral("digitado1601_SPF_32024.txt"));
    EXPECT_EQ(ConferenciaEfd::Conferir(TLayoutEfd::IcmsIpi, r.Caminho), QStringList());
    const QString texto = QString::fromLatin1(Ler(r.Caminho));
    EXPECT_TRUE(texto.contains(QStringLiteral("|1601|360||1000,00|0,00|0,00|\r\n|1601|361||200,00|0,00|0,00|\r\n"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("|1601|360||7,77|")));
    EXPECT_TRUE(texto.contains(QStringLiteral("|9900|1601|2|")));
    // Typed rows survive the next run of the month.
    ASSERT_TRUE(GeracaoSpedFiscal::Gerar(dados, Pedido(1), {}).Gerado);
    EXPECT_EQ(Dados1601::Listar(dados, 1).size(), 2);

    Dados1601::LimparDados(dados, 1);
    EXPECT_TRUE(Dados1601::Listar(dados, 1).isEmpty());
    EXPECT_FALSE(Dados1601::Tem1601(dados, 1));
    EXPECT_EQ(Dados1601::Listar(dados, 2).size(), 1);
}

TEST_F(Dados1601Teste, MaximoDePassosDaRodada)
{
    const struct {
        bool inventario, tem1601, semMovimento;
        int maximo;
    } casos[] = {{false, false, false, 21}, {true, false, false, 22}, {false, true, false, 23}, {true, true, false, 24},
                 {false, false, true, 11},  {true, false, true, 12},  {false, true, true, 13},  {true, true, true, 14}};
    for (const auto& c : casos)
        EXPECT_EQ(GeracaoSpedFiscal::MaximoDePassos(c.inventario, c.tem1601, c.semMovimento), c.maximo);
}

// The tab as the user finds it: enabled only for typed register 1601, the
// acquirers in the first column's list, a row typed cell by cell, a refused
// value kept out, "Limpar Dados" asked first.
TEST_F(Dados1601Teste, AbaDigitadaELimpa)
{
    PastaDoPrograma::Definir(pasta.path());
    {
        X("UPDATE SPED_CONFIG SET CONFIG_1601 = 'A' WHERE FK_EMPRESA = 1");
        TFrmSpedSf form(dados);
        form.show();
        EXPECT_FALSE(form.aba1601->DBGrid1->isEnabled());
        EXPECT_FALSE(form.aba1601->cxApagarDados->isEnabled());
        X("UPDATE SPED_CONFIG SET CONFIG_1601 = 'M' WHERE FK_EMPRESA = 1");
    }
    TLinha1601 outra = Linha("361", 5000);
    ASSERT_TRUE(Dados1601::Gravar(dados, 2, 1, outra).Vazia());
    TFrmSpedSf form(dados);
    form.resize(1366, 768);
    form.show();
    TAba1601* aba = form.aba1601;
    ASSERT_TRUE(aba->DBGrid1->isEnabled());
    EXPECT_EQ(aba->DBGrid1->Coluna(0)->PickList, (QStringList{"360 - ADQUIRENTE CREDITO", "361 - ADQUIRENTE DEBITO"}));
    EXPECT_EQ(aba->qry1601->rowCount(), 0) << "company 2's row is not listed";
    EXPECT_EQ(aba->qry1601->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Total Vendas"));
    ASSERT_TRUE(aba->qry1601->insertRows(0, 1));
    TModelo1601* m = aba->qry1601;
    EXPECT_TRUE(m->setData(m->index(0, 2), QStringLiteral("10,00"), Qt::EditRole));
    EXPECT_EQ(Linhas1601(), 1) << "waits for the acquirer";
    EXPECT_TRUE(m->setData(m->index(0, 0), QStringLiteral("360 - ADQUIRENTE CREDITO"), Qt::EditRole));
    EXPECT_TRUE(m->setData(m->index(0, 2), QStringLiteral("1.500,25"), Qt::EditRole));
    perguntas.clear();
    EXPECT_FALSE(m->setData(m->index(0, 3), QStringLiteral("-3"), Qt::EditRole));
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Dados 1601: O valor não pode ser negativo.")});
    ASSERT_EQ(Dados1601::Listar(dados, 1).size(), 1);
    EXPECT_EQ(Dados1601::Listar(dados, 1)[0].CodPartIp, QStringLiteral("360"));
    EXPECT_EQ(Dados1601::Listar(dados, 1)[0].TotVs, Decimal(150025, 2));
    EXPECT_EQ(Dados1601::Listar(dados, 1)[0].TotIss, Decimal(0, 2));
    EXPECT_EQ(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("1500,25"));

    resposta = 0;   // "Não"
    perguntas.clear();
    aba->cxApagarDados->Click();
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Confirmação: Tem certeza de que deseja apagar todos os dados?")});
    EXPECT_EQ(m->rowCount(), 1);
    resposta = 1;
    aba->cxApagarDados->Click();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(Linhas1601(), 1) << "company 2's row stays";
}

// A run from the form: the panel shows while it goes, every step moves the
// bar within its maximum, the blocks each log their line, and the panel
// hides at the end with the buttons back.
TEST_F(Dados1601Teste, PainelDeProgressoContaOsPassos)
{
    PastaDoPrograma::Definir(pasta.path());
    TFrmSpedSf form(dados);
    form.dtIni->SetData(QDate(2024, 3, 1));
    emit form.dtIni->OnTrocar();
    form.ckSemMovimento->setChecked(true);
    form.show();
    EXPECT_FALSE(form.pnlProgresso->isVisible());
    QList<int> barra;
    bool painelVisivel = true, botoesDesligados = true;
    QObject::connect(form.pbProgresso, &QProgressBar::valueChanged, [&](int v) {
        barra << v;
        painelVisivel = painelVisivel && (v == form.pbProgresso->maximum() || form.pnlProgresso->isVisible());
        botoesDesligados = botoesDesligados && (v == form.pbProgresso->maximum() || !form.cxGerar->isEnabled());
    });
    form.cxGerarClick();
    // Register 1601 has no rows: without movement the maximum is 11.
    EXPECT_EQ(form.pbProgresso->maximum(), 11);
    const QStringList linhas = form.memoLog->toPlainText().split('\n');
    // The regime's warning is one line more than the steps: the bar stops at its end.
    EXPECT_EQ(linhas.size(), 12) << form.memoLog->toPlainText().toStdString();
    ASSERT_GE(barra.size(), 2);
    EXPECT_EQ(barra.last(), 11);
    EXPECT_TRUE(std::is_sorted(barra.begin(), barra.end()));
    EXPECT_TRUE(painelVisivel && botoesDesligados);
    QStringList blocos;
    for (const QString& l : linhas)
        if (l.contains(QStringLiteral("Gerando ")) || l.contains(QStringLiteral("Salvando")))
            blocos << l.mid(10);
    EXPECT_EQ(blocos, (QStringList{"Gerando Bloco 0 (cadastros)...", "Gerando Bloco C (documentos fiscais)...",
                                   "Gerando Bloco E (apuração ICMS/IPI)...", "Gerando Bloco H (inventário)...",
                                   "Gerando Bloco 1 (complementares)...", "Salvando arquivo TXT..."}));
    EXPECT_FALSE(form.pnlProgresso->isVisible());
    EXPECT_EQ(form.lblPasso->text(), QStringLiteral("Concluído."));
    EXPECT_TRUE(form.cxGerar->isEnabled() && form.cxSair->isEnabled());
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath("Sped/12345678000190_SPF_32024.txt")));
}
