// Every unit test gets a fresh in-memory IndexedDB instead of the browser's.
import 'fake-indexeddb/auto';
