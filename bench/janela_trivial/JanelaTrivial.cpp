// The baseline of the program's opening: a Qt process that attaches to the
// shop's database once on the Firebird C API, reads the company's row, shows
// one plain window, says so on its standard output once the window's first
// paint is done, and ends. Qt's own start-up, one attachment, one read and one
// painted window: the least a program that opens on the shop's data can do.
// Without an argument it opens no database (the display's warm-up).
#include <ibase.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
class TJanela : public QWidget {
protected:
    void paintEvent(QPaintEvent* e) override {
        QWidget::paintEvent(e);
        if (m_pintada) return;
        m_pintada = true;
        std::puts("pintada");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_pintada = false;
};

void Falhar(const ISC_STATUS* st) {
    char texto[512] = {};
    fb_interpret(texto, sizeof texto, &st);
    std::fprintf(stderr, "janela_trivial: %s\n", texto);
    std::exit(2);
}

// One attachment kept for the process's life and one row read from it in a
// read-only read-committed transaction.
isc_db_handle AbrirELer(const char* banco) {
    ISC_STATUS_ARRAY st = {};
    isc_db_handle db = 0;
    char dpb[64];
    int n = 0;
    dpb[n++] = isc_dpb_version1;
    for (auto [tag, valor] : {std::pair<char, const char*>{isc_dpb_user_name, "SYSDBA"}, {isc_dpb_lc_ctype, "UTF8"}}) {
        dpb[n++] = tag;
        dpb[n++] = char(std::strlen(valor));
        std::memcpy(dpb + n, valor, std::strlen(valor));
        n += int(std::strlen(valor));
    }
    if (isc_attach_database(st, 0, banco, &db, short(n), dpb)) Falhar(st);
    static char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    isc_tr_handle tr = 0;
    if (isc_start_transaction(st, &tr, 1, &db, short(sizeof tpb), tpb)) Falhar(st);
    isc_stmt_handle h = 0;
    if (isc_dsql_allocate_statement(st, &db, &h)) Falhar(st);
    XSQLDA* saida = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(1)));
    saida->version = SQLDA_VERSION1;
    saida->sqln = 1;
    if (isc_dsql_prepare(st, &tr, &h, 0, "select FANTASIA from EMPRESA where CODIGO = 1", SQL_DIALECT_V6, saida))
        Falhar(st);
    char buf[512] = {};
    short nulo = 0;
    saida->sqlvar[0].sqldata = buf;
    saida->sqlvar[0].sqlind = &nulo;
    if (isc_dsql_execute(st, &tr, &h, SQL_DIALECT_V6, nullptr)) Falhar(st);
    if (isc_dsql_fetch(st, &h, SQL_DIALECT_V6, saida) != 0) {
        std::fprintf(stderr, "janela_trivial: a empresa 1 nao foi lida\n");
        std::exit(2);
    }
    isc_dsql_free_statement(st, &h, DSQL_drop);
    std::free(saida);
    if (isc_commit_transaction(st, &tr)) Falhar(st);
    return db;
}
}

int main(int argc, char** argv) {
    isc_db_handle db = argc > 1 ? AbrirELer(argv[1]) : 0;
    QApplication app(argc, argv);
    TJanela janela;
    janela.resize(1366, 768);
    janela.show();
    const int r = app.exec();
    if (db) {
        ISC_STATUS_ARRAY st = {};
        isc_detach_database(st, &db);
    }
    return r;
}
