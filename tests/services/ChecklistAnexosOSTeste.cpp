// The checklist answers and attached files of an order: the type's items
// loaded once, answers checked before they are stored, files copied into the
// order's folder without ever replacing one already there, and a failed
// write that leaves neither row nor copy.
#include "services/OSDeTeste.h"
#include "services/os/ExecucaoOS.h"

#include <QDir>
#include <QFile>

using namespace ExecucaoOS;

namespace {
class ChecklistAnexosOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        OS(100, "A");
        Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, PATH_ANEXO_OS) values (1, '%1/anexos/') matching "
                           "(EMPRESA)")
                .arg(Pasta()));
    }
    QString Gravar(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = QDir(Pasta()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    int Contar(const QString& sql) { return static_cast<int>(TCampo::ComoInt64(Valor(sql))); }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    QByteArray Ler(const QString& caminho) {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(ChecklistAnexosOS, ItensDoTipoCarregadosUmaVezERespostasConferidas) {
    OS(555, "A", 77);
    EXPECT_EQ(CarregarChecklist(*dados, 555),
              "Nenhum item novo. Cadastre o checklist do Tipo de OS em Configuracoes > Tipos de OS (aba Checklist).");
    Sql("insert into OS_CHECKLIST_TEMPLATE (CODIGO, FK_OS_TIPO, DESCRICAO) values (900, 77, 'ENTRADA')");
    Sql("insert into OS_CHECKLIST_TEMPLATE_ITEM (CODIGO, FK_TEMPLATE, DESCRICAO, ORDEM) values (901, 900, 'LIGA?', 2)");
    Sql("insert into OS_CHECKLIST_TEMPLATE_ITEM (CODIGO, FK_TEMPLATE, DESCRICAO, ORDEM) values (902, 900, 'TELA INTEIRA?', 1)");
    Sql("insert into OS_CHECKLIST_TEMPLATE_ITEM (CODIGO, FK_TEMPLATE, DESCRICAO, ORDEM, ATIVO) values (903, 900, 'VELHO', 3, 'N')");
    EXPECT_EQ(CarregarChecklist(*dados, 555), "2 item(ns) de checklist carregado(s)!");
    EXPECT_EQ(CarregarChecklist(*dados, 555).left(15), "Nenhum item nov");
    const QList<TRespostaChecklistOS> itens = Checklist(*dados, 555);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].item, "TELA INTEIRA?");
    const struct {
        const char* resposta;
        const char* gravada;  // nullptr: refused, the earlier answer kept
    } casos[] = {{" sim ", "SIM"}, {"nao", "NAO"}, {"n/a", "N/A"}, {"", ""}, {"TALVEZ", nullptr}, {"S", nullptr},
                 {"SIM", "SIM"}};
    QString anterior;
    for (const auto& c : casos) {
        QString msg;
        const bool ok = GravarRespostaChecklist(*dados, itens[0].codigo, QString::fromUtf8(c.resposta), QStringLiteral(" ok "), msg);
        EXPECT_EQ(ok, c.gravada != nullptr) << c.resposta;
        if (!ok) EXPECT_EQ(msg, "Resposta invalida! Use SIM, NAO ou N/A.");
        else anterior = QString::fromUtf8(c.gravada);
        EXPECT_EQ(Texto(QStringLiteral("select coalesce(RESPOSTA, '') from OS_CHECKLIST_RESP where CODIGO = %1").arg(itens[0].codigo)),
                  anterior)
            << c.resposta;
    }
    QString msg;
    EXPECT_FALSE(GravarRespostaChecklist(*dados, itens[0].codigo, "SIM", QString(201, QLatin1Char('x')), msg));
    EXPECT_EQ(Texto(QStringLiteral("select OBSERVACAO from OS_CHECKLIST_RESP where CODIGO = %1").arg(itens[0].codigo)), "ok");
}

TEST_F(ChecklistAnexosOS, ArquivoCopiadoSemSobrescreverEExcluidoSoDaLista) {
    const QString origem = Gravar(QStringLiteral("laudo.pdf"), "primeiro");
    QString msg;
    ASSERT_TRUE(AnexarArquivo(*dados, 100, origem, msg)) << msg.toStdString();
    Gravar(QStringLiteral("laudo.pdf"), "segundo");
    ASSERT_TRUE(AnexarArquivo(*dados, 100, origem, msg)) << msg.toStdString();
    const QList<TAnexoOS> anexos = Anexos(*dados, 100);
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_EQ(anexos[1].arquivo, "OS_100\\laudo.pdf");
    EXPECT_EQ(anexos[0].arquivo, "OS_100\\laudo (2).pdf");
    EXPECT_EQ(anexos[0].descricao, "laudo (2).pdf");
    EXPECT_EQ(PastaBaseAnexos(*dados), Pasta() + "/anexos");
    EXPECT_EQ(Ler(CaminhoDoAnexo(*dados, anexos[1].arquivo)), "primeiro");
    EXPECT_EQ(Ler(CaminhoDoAnexo(*dados, anexos[0].arquivo)), "segundo");
    EXPECT_EQ(CaminhoDoAnexo(*dados, "/mnt/antigo/foto.jpg"), "/mnt/antigo/foto.jpg");
    ASSERT_TRUE(ExcluirAnexo(*dados, anexos[0].codigo, msg));
    EXPECT_EQ(Anexos(*dados, 100).size(), 1);
    EXPECT_TRUE(QFile::exists(CaminhoDoAnexo(*dados, anexos[0].arquivo))) << "o arquivo fica na pasta";

    EXPECT_FALSE(AnexarArquivo(*dados, 100, Pasta() + "/nao-existe.txt", msg));
    // A folder that cannot be made: nothing recorded.
    Gravar(QStringLiteral("bloqueio"), "x");
    Sql(QStringLiteral("update VENDAS_PARAMETROS set PATH_ANEXO_OS = '%1/bloqueio' where EMPRESA = 1").arg(Pasta()));
    EXPECT_FALSE(AnexarArquivo(*dados, 100, origem, msg));
    EXPECT_TRUE(msg.startsWith("Nao foi possivel criar a pasta de anexos: ")) << msg.toStdString();
    EXPECT_EQ(Contar("select count(*) from OS_ANEXO"), 1);
}

// The row cannot be written (an order number out of the column's range):
// the copy made for it is taken back.
TEST_F(ChecklistAnexosOS, EscritaRecusadaNaoDeixaCopia) {
    const QString origem = Gravar(QStringLiteral("foto.jpg"), "x");
    Sql("alter table OS_ANEXO add constraint CK_OS_ANEXO_TESTE check (FK_OS < 50)");
    QString msg;
    EXPECT_FALSE(AnexarArquivo(*dados, 100, origem, msg));
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_EQ(Contar("select count(*) from OS_ANEXO"), 0);
    EXPECT_FALSE(QFile::exists(Pasta() + "/anexos/OS_100/foto.jpg"));
}
}  // namespace
